// SPDX-License-Identifier: MIT
#include "StartupSettings.h"

#include "AppSettings.h"

namespace zorvane {

StartupState StartupSettings::Run(const std::string& settingsFile, const std::string& reportFolder,
                                  const std::string& systemDefaultFolder)
{
    // A failed settings write is not reported: the program then simply runs on the
    // defaults again at the next start.
    const AppSettings settings(settingsFile);
    StartupState state;
    static_cast<void>(settings.setReportFolder(reportFolder));
    if (settings.startFolderMode() == StartFolderMode::LastOpen) {
        state.initialFolder = settings.lastFolder();
        if (state.initialFolder.empty()) {
            state.initialFolder = systemDefaultFolder;
            static_cast<void>(settings.setLastFolder(systemDefaultFolder));
        }
    } else {
        static_cast<void>(settings.setStartFolderMode(StartFolderMode::SystemDefault));
        static_cast<void>(settings.setLastFolder(systemDefaultFolder));
        state.initialFolder = systemDefaultFolder;
    }
    state.trayChecked = settings.runOnTray();
    state.saveMsgChecked = settings.autoSaveReport();
    state.sealChecked = settings.seal();
    return state;
}

} // namespace zorvane
