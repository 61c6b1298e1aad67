// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace zorvane {

// Ends the name of a named temporary file of an unfinished replacement.
inline constexpr std::string_view TemporaryFileSuffix = ".zorvane-tmp";

// Is `name` of the form ".<name>.<random>.zorvane-tmp"?
[[nodiscard]] bool IsTemporaryFileName(std::string_view name);

// Is `name` of the form "<letter><short name><letter> <10..99>.TMP" that work files of
// earlier versions had, with one of their short names (m3x, u4, ...)?
[[nodiscard]] bool IsOldWorkFileName(std::string_view name);

// Removes from `folder` the named temporary files that killed runs left: files of our
// name form, owned by this user, that no running operation holds locked. Best effort:
// what cannot be removed stays.
void SweepTemporaryFiles(const std::string& folder);
// The same for the folder that holds `path`.
void SweepTemporaryFilesBeside(const std::string& path);

// The start-up sweep of the work folder: our temporary files as above, and work files
// of earlier versions (which never locked them) untouched for a quarter of an hour.
void SweepWorkFolder(const std::string& workFolder);

} // namespace zorvane
