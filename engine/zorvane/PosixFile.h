// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/Error.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace zorvane {

// An open file descriptor with checked, EINTR-safe and complete reads and writes.
// Every failure comes back as an Io error naming `displayPath`, which is the file the
// user knows about (for a temporary file, the destination it will replace).
class PosixFile
{
public:
    enum class Links
    {
        Follow,
        Refuse
    };

    // Opens an existing file for reading; with Links::Refuse never through a symbolic link.
    [[nodiscard]] static Result<PosixFile> OpenForReading(const std::string& path, Links links);
    // Opens `path` for writing from its first byte, creating it with mode 0600 when it
    // does not exist, never through a symbolic link.
    [[nodiscard]] static Result<PosixFile> OpenOrCreateForWriting(const std::string& path);
    // Adopts a descriptor opened elsewhere (for instance with O_EXCL).
    PosixFile(int descriptor, std::string displayPath)
        : m_descriptor(descriptor)
        , m_displayPath(std::move(displayPath))
    {}

    PosixFile(PosixFile&& other) noexcept;
    PosixFile& operator=(PosixFile&& other) noexcept;
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;
    ~PosixFile();

    [[nodiscard]] Result<std::uint64_t> size() const;
    // Fills `buffer` from `offset`; a file that ends early is an error, since every
    // caller has measured the file first and a shorter file means it changed.
    [[nodiscard]] Status readAt(std::uint64_t offset, std::span<char> buffer) const;
    // Appends all of `data`, retrying short writes.
    [[nodiscard]] Status write(std::span<const char> data);
    // Replaces `data.size()` bytes written before, from `offset`: takes no new room.
    [[nodiscard]] Status overwriteAt(std::uint64_t offset, std::span<const char> data);
    // Writes all of `data` from `offset`, growing the file where it reaches past its
    // end. Several threads may write distinct ranges at once.
    [[nodiscard]] Status writeAt(std::uint64_t offset, std::span<const char> data);
    // Where the next write() goes.
    [[nodiscard]] Result<std::uint64_t> position() const;
    // Cuts the file to its first `length` bytes, in one step of the file system.
    [[nodiscard]] Status truncate(std::uint64_t length);
    [[nodiscard]] Status sync();
    [[nodiscard]] Status close();

    // Changes the bytes of every readAt() in place once read; `position` is where they
    // stand in the file. A spool kept enciphered on disk is deciphered so, as it is read,
    // and its readers see plain bytes without a copy of them ever lying on disk.
    using ReadFilter = std::function<void(std::span<char> bytes, std::uint64_t position)>;
    void setReadFilter(ReadFilter filter) { m_readFilter = std::move(filter); }
    // Such a file is read through readAt() only, never copied by the kernel.
    [[nodiscard]] bool hasReadFilter() const { return static_cast<bool>(m_readFilter); }

    [[nodiscard]] const std::string& displayPath() const { return m_displayPath; }
    [[nodiscard]] int descriptor() const { return m_descriptor; }

private:
    [[nodiscard]] EngineError errorFromErrno(std::string action, int errorNumber) const;

    int m_descriptor = -1;
    std::string m_displayPath;
    ReadFilter m_readFilter;
};

// Io error for `path` with the text of `errorNumber`.
[[nodiscard]] EngineError IoError(std::string action, const std::string& path, int errorNumber);

} // namespace zorvane
