// SPDX-License-Identifier: MIT
#include "FileSplicing.h"

#include "BlockStream.h"
#include "OperationContext.h"
#include "PosixFile.h"
#include "SplicingSteps.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvane {

namespace {

// Opens the outputs of a path-level helper and removes them again if the helper fails,
// so that a failed call leaves nothing behind at the output paths.
class OutputFiles
{
public:
    // Unless commit() ran, deletes every path opened through open(); deletion errors are discarded
    // because the call is already returning its own error.
    ~OutputFiles()
    {
        if (m_committed) {
            return;
        }
        for (const std::string& path : m_paths) {
            (void)DeleteIfExists(path);
        }
    }

    // A path is recorded only once it has opened, so a failed open leaves that path alone on
    // cleanup.
    [[nodiscard]] Result<PosixFile> open(const std::string& path)
    {
        auto file = PosixFile::OpenOrCreateForWriting(path);
        if (file) {
            m_paths.push_back(path);
        }
        return file;
    }

    void commit() { m_committed = true; }

private:
    std::vector<std::string> m_paths;
    bool m_committed = false;
};

} // namespace

Status DeleteIfExists(const std::string& path)
{
    struct stat status
    {};
    // lstat rather than stat, so a symbolic link is itself removed and its target is left alone.
    if (::lstat(path.c_str(), &status) != 0) {
        // ENOENT, or ENOTDIR when a folder in the path is a file, means nothing is there, which
        // counts as success.
        if (errno == ENOENT || errno == ENOTDIR) {
            return {};
        }
        return std::unexpected(IoError("Cannot delete", path, errno));
    }
    if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) {
        return {};
    }
    // Unlinking needs write permission on the folder only, so a read-only file goes too.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        // Reached only for errors other than ENOENT; a file that vanished between lstat and unlink
        // counts as deleted.
        return std::unexpected(IoError("Cannot delete", path, errno));
    }
    return {};
}

// Both copies write through the same output, so second's bytes follow first's; a failure in the
// first copy skips the second.
Status JoinFiles(const PosixFile& first, const PosixFile& second, PosixFile& output,
                 OperationContext& operation)
{
    if (auto copied = CopyWholeFile(first, output, operation); !copied) {
        return copied;
    }
    return CopyWholeFile(second, output, operation);
}

// Example: a 1000-byte source with n = 90 gives headLength 910; bytes 0 to 909 go to head when one
// is given, and 910 to 999 go to tail. An n equal to the length leaves an empty head, and an n of
// zero leaves an empty tail.
Status SplitFile(const PosixFile& source, PosixFile* head, PosixFile& tail, std::uint64_t n,
                 OperationContext& operation)
{
    const auto length = source.size();
    if (!length) {
        return std::unexpected(length.error());
    }
    // Checked before the subtraction so that headLength cannot wrap around.
    if (n > *length) {
        return std::unexpected(EngineError{ErrorKind::Damaged, source.displayPath(),
                                           "the file is shorter than the piece to cut off",
                                           "Cannot split"});
    }
    const std::uint64_t headLength = *length - n;
    if (head != nullptr) {
        if (auto copied = StreamBlocks(source, 0, headLength, *head, operation); !copied) {
            return copied;
        }
    }
    return StreamBlocks(source, headLength, n, tail, operation);
}

Status CopyWholeFile(const PosixFile& source, PosixFile& output, OperationContext& operation)
{
    const auto length = source.size();
    if (!length) {
        return std::unexpected(length.error());
    }
    return StreamBlocks(source, 0, *length, output, operation);
}

// Both inputs are opened before the output, so a missing input creates no output file.
Status JoinFiles(const std::string& first, const std::string& second, const std::string& output,
                 const EngineContext& context)
{
    OperationContext operation(context);
    auto firstFile = PosixFile::OpenForReading(first, PosixFile::Links::Follow);
    if (!firstFile) {
        return std::unexpected(firstFile.error());
    }
    auto secondFile = PosixFile::OpenForReading(second, PosixFile::Links::Follow);
    if (!secondFile) {
        return std::unexpected(secondFile.error());
    }
    OutputFiles outputs;
    auto outputFile = outputs.open(output);
    if (!outputFile) {
        return std::unexpected(outputFile.error());
    }
    if (auto joined = JoinFiles(*firstFile, *secondFile, *outputFile, operation); !joined) {
        return joined;
    }
    // A close failure counts as a failed join; commit() comes after it, so in that case the output
    // is deleted.
    if (auto closed = outputFile->close(); !closed) {
        return closed;
    }
    outputs.commit();
    return {};
}

Status SplitFile(const std::string& source, const std::string& head, const std::string& tail,
                 std::uint64_t n, int mode, const EngineContext& context)
{
    OperationContext operation(context);
    auto sourceFile = PosixFile::OpenForReading(source, PosixFile::Links::Follow);
    if (!sourceFile) {
        return std::unexpected(sourceFile.error());
    }
    const auto length = sourceFile->size();
    if (!length) {
        return std::unexpected(length.error());
    }
    // Same length check as the lower SplitFile, made here before any output is opened so that a
    // short source leaves no files behind.
    if (n > *length) {
        return std::unexpected(EngineError{ErrorKind::Damaged, source,
                                           "the file is shorter than the piece to cut off",
                                           "Cannot split"});
    }
    OutputFiles outputs;
    std::optional<PosixFile> headFile;
    // Only mode 2 opens head; otherwise headPointer stays null and the lower SplitFile skips the
    // head copy.
    if (mode == 2) {
        auto opened = outputs.open(head);
        if (!opened) {
            return std::unexpected(opened.error());
        }
        headFile = std::move(*opened);
    }
    auto tailFile = outputs.open(tail);
    if (!tailFile) {
        return std::unexpected(tailFile.error());
    }
    PosixFile* headPointer = headFile ? &*headFile : nullptr;
    if (auto split = SplitFile(*sourceFile, headPointer, *tailFile, n, operation); !split) {
        return split;
    }
    if (headFile) {
        if (auto closed = headFile->close(); !closed) {
            return closed;
        }
    }
    if (auto closed = tailFile->close(); !closed) {
        return closed;
    }
    outputs.commit();
    return {};
}

} // namespace zorvane
