#include "FileSplicing.h"

#include <utility>

namespace zorvane {

Result<WorkFile> WorkFile::Create(const EngineContext& context, std::string_view shortName)
{
    auto path = MakeWorkFilePath(context.workFolder, shortName);
    if (!path) {
        return std::unexpected(path.error());
    }
    return WorkFile(std::move(*path));
}

WorkFile::WorkFile(WorkFile&& other) noexcept
    : m_path(std::exchange(other.m_path, {}))
{}

WorkFile& WorkFile::operator=(WorkFile&& other) noexcept
{
    if (this != &other) {
        (void)remove();
        m_path = std::exchange(other.m_path, {});
    }
    return *this;
}

WorkFile::~WorkFile()
{
    (void)remove();
}

Status WorkFile::remove()
{
    if (m_path.empty()) {
        return {};
    }
    Status removed = DeleteIfExists(m_path);
    if (removed) {
        m_path.clear();
    }
    return removed;
}

} // namespace zorvane
