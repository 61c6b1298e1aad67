/*
 * Routes clicks from the step buttons, menu items and toolbar to flow objects built over the form
 * for each call. The menu items reuse the step button handlers, so each action has one path.
 */
#include "Form1.h"
#include "flows/ChangePasswordFlow.h"
#include "flows/CleanFlow.h"
#include "flows/HideFlow.h"
#include "flows/SecretSelectionFlow.h"
#include "flows/StepNavigation.h"
#include "flows/UnhideFlow.h"

namespace zorvane {

void Form1::Image1_Click()
{
    SecretSelectionFlow(*this).chooseSecretFile();
}

void Form1::Image2_Click()
{
    SecretSelectionFlow(*this).chooseCarrierFile();
}

void Form1::Image3_Click()
{
    HideFlow(*this).run();
}

void Form1::Image4_Click()
{
    UnhideFlow(*this).run();
}

// key is the object name given to the action in createToolbarButtons. While busy every key is
// dropped, and an unknown key does nothing.
void Form1::Toolbar1_ButtonClick(const QString& key)
{
    if (isBusy()) {
        return;
    }
    if (key == QLatin1String("Hide")) {
        Image3_Click();
    } else if (key == QLatin1String("Unhide")) {
        Image4_Click();
    } else if (key == QLatin1String("Back")) {
        StepNavigation(*this).back();
    } else if (key == QLatin1String("Next")) {
        StepNavigation(*this).next();
    }
}

// Runs on each text change, also when a flow sets the path through setStrHFileName.
void Form1::strHFileName_Change()
{
    StepNavigation(*this).secretPathChanged();
}

void Form1::strCFileName_Change()
{
    StepNavigation(*this).carrierPathChanged();
}

void Form1::mnuHideFile_Click()
{
    Image1_Click();
}

void Form1::mnuCarrFile_Click()
{
    Image2_Click();
}

void Form1::mnuMask_Click()
{
    Image3_Click();
}

void Form1::mnuUnmask_Click()
{
    Image4_Click();
}

void Form1::mnuChangePassword_Click()
{
    ChangePasswordFlow(*this).run();
}

void Form1::mnuCleanFile_Click()
{
    CleanFlow(*this).run();
}

} // namespace zorvane
