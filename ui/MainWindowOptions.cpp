// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "settings/IniSettings.h"
#include "settings/SettingKeys.h"

#include <QAction>

namespace zorvane {

bool MainWindow::storeCheckMark(const QAction& item, std::string_view key)
{
    // The menu item has already toggled its check mark.
    const bool checked = item.isChecked();
    static_cast<void>(IniSettings::WriteSetting(settingsFile(), settingkeys::OptionSection, key,
                                                checked ? settingkeys::CheckedValue
                                                        : settingkeys::UncheckedValue));
    return checked;
}

void MainWindow::toggleSealing()
{
    storeCheckMark(*sealItem_, settingkeys::SealKey);
    describeSteps();
}

void MainWindow::toggleAutoSaveReport()
{
    storeCheckMark(*autoSaveReportItem_, settingkeys::SaveMsgKey);
}

} // namespace zorvane
