#include "Form1.h"
#include "QtText.h"
#include "StepButton.h"
#include "StepHover.h"
#include "engine/AppInfo.h"

#include <QLabel>

namespace zorvane {

// There is no event for the pointer leaving a step button: the highlight stays
// until the pointer moves over another control that has a handler here.
void Form1::highlightStepButton(int step)
{
    StepButton* const buttons[] = {image1_, image2_, image3_, image4_};
    setStepPicture(buttons[step], QLatin1String(StepHovers[step].highlightedPicture));
    for (int other = 0; other < 4; ++other) {
        if (other != step) {
            setStepPicture(buttons[other], QLatin1String(StepHovers[other].normalPicture));
        }
    }
}

void Form1::showRestingState()
{
    statusPanel1_->setText(ToQString(appinfo::HomePageCaption));
    resetStepPictures();
}

void Form1::Image1_MouseMove()
{
    highlightStepButton(0);
    image1_->setToolTip(strHFileName().isEmpty() ? QLatin1String(StepHovers[0].hint)
                                                 : strHFileName());
    statusPanel1_->setText(QLatin1String(StepHovers[0].hint));
}

void Form1::Image2_MouseMove()
{
    highlightStepButton(1);
    image2_->setToolTip(strCFileName().isEmpty() ? QLatin1String(StepHovers[1].hint)
                                                 : strCFileName());
    statusPanel1_->setText(QLatin1String(StepHovers[1].hint));
}

void Form1::Image3_MouseMove()
{
    highlightStepButton(2);
    statusPanel1_->setText(QLatin1String(StepHovers[2].hint));
}

void Form1::Image4_MouseMove()
{
    highlightStepButton(3);
    statusPanel1_->setText(QLatin1String(StepHovers[3].hint));
}

void Form1::Form_MouseMove()
{
    showRestingState();
}

void Form1::stateList_MouseMove()
{
    showRestingState();
}

// The toolbar and the status bar leave the status text alone, so a step button's
// hint stays readable while the pointer passes over them.
void Form1::Toolbar1_MouseMove()
{
    resetStepPictures();
}

void Form1::StatBar_MouseMove()
{
    resetStepPictures();
}

void Form1::Form_LostFocus()
{
    showRestingState();
}

} // namespace zorvane
