// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <string>

// How the flows take paths apart and hand them to the engine.
namespace zorvane::pathtext {

// The file name: the text after the last "/", the whole text when it has none,
// empty when the path ends in "/".
[[nodiscard]] QString BareFileName(const QString& path);

// The folder: the text before the last "/", without it ("/pics/cat.bmp" gives
// "/pics", "/cat.bmp" gives ""); empty when the path has no "/".
[[nodiscard]] QString FolderPart(const QString& path);

// Paths cross to the engine as the bytes the file system uses for them.
[[nodiscard]] std::string EnginePath(const QString& path);

// An engine path or stored name as the user may see it, with the characters that could
// disguise it escaped (DisplayText); never handed back to the engine.
[[nodiscard]] QString DisplayPath(const std::string& path);
// The same for a path as the window holds it, or a whole line that shows one.
[[nodiscard]] QString DisplayPath(const QString& text);

} // namespace zorvane::pathtext
