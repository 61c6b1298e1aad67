// SPDX-License-Identifier: MIT
#include "CommandSupport.h"

#include "engine/zorvane/DisplayText.h"
#include "engine/zorvane/HideFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace zorvane::cli {

CliResult<std::uint64_t> CheckInputFile(const std::string& path, std::uint64_t minimumSize,
                                        std::string_view tooSmallMessage)
{
    struct stat info = {};
    if (::stat(path.c_str(), &info) != 0) {
        const int error = errno;
        return std::unexpected(
            CliFailure{ExitCode::FileError,
                       "Cannot read \"" + DisplayText(path) + "\": " + std::strerror(error)});
    }
    if (!S_ISREG(info.st_mode)) {
        return std::unexpected(CliFailure{
            ExitCode::FileError, "Cannot read \"" + DisplayText(path) + "\": not a regular file"});
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size < minimumSize) {
        return std::unexpected(CliFailure{ExitCode::Usage, std::string(tooSmallMessage)});
    }
    return size;
}

bool NamesFolder(const std::string& path)
{
    struct stat info = {};
    return path.empty() || path.ends_with('/') ||
           (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
}

CliResult<void> RefuseExistingFile(const std::string& path, bool force)
{
    struct stat info = {};
    if (force || ::lstat(path.c_str(), &info) != 0) {
        return {};
    }
    return std::unexpected(
        CliFailure{ExitCode::Usage,
                   "\"" + DisplayText(path) + "\" already exists; give --force to replace it"});
}

void NoteReadablePassword(const CommandSession& session)
{
    if (session.arguments.quiet) {
        return;
    }
    std::fputs("zorvane-cli: note: anyone holding the file can read this password, so it must "
               "not be used anywhere else\n",
               stderr);
}

EngineContext MakeEngineContext(ProgressLine& progress)
{
    EngineContext context;
    context.onBlock = [&progress] { progress.tick(); };
    return context;
}

CliResult<HiddenCarrier> UnlockCarrier(CommandSession& session, std::string_view passwordPrompt)
{
    const std::string& carrierPath = session.arguments.operands.at(0);

    const auto carrierSize = CheckInputFile(carrierPath, MinCarrierSize, FileTooSmallMessage);
    if (!carrierSize) {
        return std::unexpected(carrierSize.error());
    }
    const auto password =
        session.passwords.readCurrent(session.arguments.passwordFile, passwordPrompt);
    if (!password) {
        return std::unexpected(password.error());
    }
    auto carrier = HiddenCarrier::Open(carrierPath, *password, EngineContext{});
    if (carrier) {
        return std::move(*carrier);
    }
    if (carrier.error().kind == ErrorKind::NotFound) {
        return std::unexpected(CliFailure{ExitCode::NotFound, std::string(NotFoundMessage)});
    }
    return std::unexpected(CliFailure::fromEngine(carrier.error()));
}

} // namespace zorvane::cli
