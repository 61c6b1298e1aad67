#pragma once

#include "EngineResult.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvane {

// Removes the file at `path` whatever its permissions; does nothing when there is
// none. A folder or anything else that is not a file or a symbolic link is left alone.
[[nodiscard]] Status DeleteIfExists(const std::string& path);

// Writes `first` and then `second` into the new file `output`.
[[nodiscard]] Status JoinFiles(const std::string& first, const std::string& second,
                               const std::string& output, const EngineContext& context);

// Writes the last n bytes of `source` to the new file `tail`; with mode 2 it first
// writes the other (length - n) bytes to the new file `head`. Any other mode leaves
// `head` alone. Damaged when n exceeds the source's length.
[[nodiscard]] Status SplitFile(const std::string& source, const std::string& head,
                               const std::string& tail, std::uint64_t n, int mode,
                               const EngineContext& context);

// Draws a work file name "<letter><short><letter> <10..99>.TMP" in `folder`, creates
// the file exclusively (mode 0600, never through a symbolic link) and returns its path.
// A name that is taken is drawn again: the file may belong to a running operation.
[[nodiscard]] Result<std::string> MakeWorkFilePath(const std::string& folder,
                                                   std::string_view shortName);

// A work file that removes itself when it goes out of scope, so that no path out of
// an operation, failed ones included, leaves it behind.
class WorkFile
{
public:
    [[nodiscard]] static Result<WorkFile> Create(const EngineContext& context,
                                                 std::string_view shortName);
    WorkFile(WorkFile&& other) noexcept;
    WorkFile& operator=(WorkFile&& other) noexcept;
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;
    ~WorkFile();

    [[nodiscard]] const std::string& path() const { return m_path; }
    // Deletes the file now and reports a failure to do so.
    [[nodiscard]] Status remove();

private:
    explicit WorkFile(std::string path)
        : m_path(std::move(path))
    {}
    std::string m_path;
};

} // namespace zorvane
