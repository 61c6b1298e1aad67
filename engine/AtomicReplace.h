#pragma once

#include "EngineResult.h"
#include "PosixFile.h"

#include <string>

namespace zorvane {

// Writes a new version of `destination` without ever leaving it missing or half
// written: the bytes go to a hidden temporary file in the same folder, which is
// flushed to disk and then renamed over the destination. Until commit() succeeds the
// destination is untouched, and the temporary file is removed on every other path.
class AtomicReplace
{
public:
    [[nodiscard]] static Result<AtomicReplace> Begin(const std::string& destination);

    AtomicReplace(AtomicReplace&& other) noexcept;
    AtomicReplace& operator=(AtomicReplace&&) = delete;
    AtomicReplace(const AtomicReplace&) = delete;
    AtomicReplace& operator=(const AtomicReplace&) = delete;
    ~AtomicReplace();

    // The temporary file, open for writing; its errors name the destination.
    [[nodiscard]] PosixFile& file() { return m_file; }
    [[nodiscard]] Status commit();

private:
    AtomicReplace(std::string destination, std::string temporaryPath, PosixFile file);

    std::string m_destination;
    std::string m_temporaryPath; // empty once renamed or handed over
    PosixFile m_file;
};

} // namespace zorvane
