#include "AtomicReplace.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <unistd.h>
#include <utility>

namespace zorvane {

namespace {

constexpr int MaxNameAttempts = 100;
// Keeps ".<name>.<random>" within the 255 bytes a file name may have.
constexpr std::size_t MaxNameStemBytes = 200;

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    return path.substr(0, slash + 1);
}

std::string RandomSuffix()
{
    static constexpr std::string_view Alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, Alphabet.size() - 1);
    std::string suffix(8, ' ');
    for (char& character : suffix) {
        character = Alphabet[pick(generator)];
    }
    return suffix;
}

Status SyncFolder(const std::string& folder, const std::string& destination)
{
    const std::string openable = folder.empty() ? "." : folder;
    const int descriptor = ::open(openable.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::unexpected(IoError("Cannot write", destination, errno));
    }
    PosixFile folderFile(descriptor, destination);
    return folderFile.sync();
}

} // namespace

Result<AtomicReplace> AtomicReplace::Begin(const std::string& destination)
{
    const std::string folder = FolderOf(destination);
    const std::string name = destination.substr(folder.size()).substr(0, MaxNameStemBytes);
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        std::string temporaryPath = folder + "." + name + "." + RandomSuffix();
        // Mode 0666 lets the umask decide, as for any new file the user makes.
        const int descriptor = ::open(temporaryPath.c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            return AtomicReplace(destination, std::move(temporaryPath),
                                 PosixFile(descriptor, destination));
        }
        if (errno != EEXIST && errno != EINTR) {
            return std::unexpected(IoError("Cannot write", destination, errno));
        }
    }
    return std::unexpected(IoError("Cannot write", destination, EEXIST));
}

AtomicReplace::AtomicReplace(std::string destination, std::string temporaryPath, PosixFile file)
    : m_destination(std::move(destination))
    , m_temporaryPath(std::move(temporaryPath))
    , m_file(std::move(file))
{}

AtomicReplace::AtomicReplace(AtomicReplace&& other) noexcept
    : m_destination(std::move(other.m_destination))
    , m_temporaryPath(std::exchange(other.m_temporaryPath, {}))
    , m_file(std::move(other.m_file))
{}

AtomicReplace::~AtomicReplace()
{
    if (!m_temporaryPath.empty()) {
        ::unlink(m_temporaryPath.c_str());
    }
}

Status AtomicReplace::commit()
{
    if (auto synced = m_file.sync(); !synced) {
        return synced;
    }
    if (auto closed = m_file.close(); !closed) {
        return closed;
    }
    if (::rename(m_temporaryPath.c_str(), m_destination.c_str()) != 0) {
        return std::unexpected(IoError("Cannot replace", m_destination, errno));
    }
    m_temporaryPath.clear();
    // The rename itself becomes durable only once the folder is flushed.
    return SyncFolder(FolderOf(m_destination), m_destination);
}

} // namespace zorvane
