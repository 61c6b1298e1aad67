// SPDX-License-Identifier: MIT
#pragma once

#include <expected>
#include <string>

namespace zorvane {

// What went wrong, in the terms the front ends tell the user apart.
enum class ErrorKind
{
    NotFound, // no hidden block, or the wrong password: the two cannot be told apart
    Damaged,  // a hidden block whose header is malformed or does not fit the file
    Refused,  // the input cannot be processed safely (checked before any work)
    Io,       // a file could not be opened, read, written, renamed or deleted
    Stopped,  // the caller asked the operation to stop; nothing was changed
};

struct EngineError
{
    ErrorKind kind = ErrorKind::Io;
    std::string path;   // the file concerned; may be empty for NotFound
    std::string reason; // short human text, e.g. strerror() or what is malformed
    // What could not be done, e.g. "Cannot write"; empty gives a wording for the kind.
    std::string action{};
    // NotFound for a file that does hold a sealed block: only the password was wrong.
    bool sealedBlock = false;

    // One line for logs and message boxes, e.g.
    // Cannot write "/home/ann/cat.bmp": No space left on device
    [[nodiscard]] std::string message() const;
};

using Status = std::expected<void, EngineError>;
template<typename T>
using Result = std::expected<T, EngineError>;

} // namespace zorvane
