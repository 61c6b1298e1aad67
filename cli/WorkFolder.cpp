// SPDX-License-Identifier: MIT
#include "WorkFolder.h"

#include "engine/zorvane/DisplayText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvane::cli {
namespace {

constexpr mode_t PrivateMode = 0700;

CliFailure FolderFailure(const std::string& folder, int error)
{
    return {ExitCode::FileError,
            "Cannot use the work folder \"" + DisplayText(folder) + "\": " + std::strerror(error)};
}

std::string WithTrailingSlash(std::string folder)
{
    if (!folder.ends_with('/')) {
        folder += '/';
    }
    return folder;
}

std::optional<std::string> DefaultAppFolder()
{
    // Relative values are invalid for XDG variables and are ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        return WithTrailingSlash(dataHome) + "zorvane/";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return WithTrailingSlash(home) + ".local/share/zorvane/";
    }
    return std::nullopt;
}

// mkdir -p, each missing folder private.
int MakeFolders(const std::string& folder)
{
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), PrivateMode) != 0 && errno != EEXIST) {
            return errno;
        }
    }
    return 0;
}

// An existing folder is checked and, when asked, tightened; a missing one is fine.
CliResult<std::string> CheckFolder(const std::string& folder, bool tighten)
{
    struct stat info = {};
    if (::stat(folder.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return folder;
        }
        return std::unexpected(FolderFailure(folder, errno));
    }
    if (!S_ISDIR(info.st_mode)) {
        return std::unexpected(FolderFailure(folder, ENOTDIR));
    }
    const bool openToOthers = (info.st_mode & 077) != 0;
    if (tighten && openToOthers && info.st_uid == ::geteuid() &&
        ::chmod(folder.c_str(), PrivateMode) != 0) {
        return std::unexpected(FolderFailure(folder, errno));
    }
    return folder;
}

} // namespace

CliResult<std::string> PrepareWorkFolder(const std::optional<std::string>& override)
{
    if (override) {
        return CheckFolder(WithTrailingSlash(*override), false);
    }
    const auto folder = DefaultAppFolder();
    if (!folder) {
        return std::unexpected(CliFailure{
            ExitCode::FileError, "Cannot find the home folder (HOME is not set): use --work-dir"});
    }
    return CheckFolder(*folder, true);
}

CliResult<void> CreateWorkFolder(const std::string& folder)
{
    if (const int error = MakeFolders(WithTrailingSlash(folder)); error != 0) {
        return std::unexpected(FolderFailure(folder, error));
    }
    return {};
}

} // namespace zorvane::cli
