// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace zorvane {

// What the settings steps of start-up hand to the main window.
struct StartupState
{
    std::string initialFolder; // start folder of the file-open dialogs for this run
    bool trayChecked = false;
    bool saveMsgChecked = false;
    bool sealChecked = false;
};

// The settings steps the main window runs once when it loads.
class StartupSettings
{
public:
    // `reportFolder` and `systemDefaultFolder` end in "/". Stores the report folder,
    // repairs the start-folder keys and reads the option check marks.
    [[nodiscard]] static StartupState Run(const std::string& settingsFile,
                                          const std::string& reportFolder,
                                          const std::string& systemDefaultFolder);
};

} // namespace zorvane
