// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace zorvane {

// Remembers the folder of a file chosen in a file-open dialog, but only while the
// user asked the dialogs to start in the folder last used.
class LastFolderRule
{
public:
    // `currentFolder` is the folder the dialog just chose (no trailing "/" except
    // at the root). Returns whether "Path_Name" was written.
    static bool Apply(const std::string& settingsFile, const std::string& currentFolder);

    // The same with the process's current folder, which the file dialog has just
    // made the chosen file's folder.
    static bool Apply(const std::string& settingsFile);
};

} // namespace zorvane
