// SPDX-License-Identifier: MIT
#include "engine/io/AtomicReplace.h"

#include "engine/zorvane/LeftoverSweep.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zorvane {

namespace {

constexpr int MaxNameAttempts = 100;
// Keeps ".<name>.<random>.zorvane-tmp" within the 255 bytes a file name may have.
constexpr std::size_t MaxNameStemBytes = 200;

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    return path.substr(0, slash + 1);
}

std::string OpenableFolder(const std::string& folder)
{
    return folder.empty() ? std::string(".") : folder;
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

std::string TemporaryName(const std::string& resolved)
{
    const std::string folder = FolderOf(resolved);
    const std::string stem = resolved.substr(folder.size()).substr(0, MaxNameStemBytes);
    return folder + "." + stem + "." + RandomSuffix() + std::string(TemporaryFileSuffix);
}

Status SyncFolder(const std::string& folder, const std::string& destination)
{
    const int descriptor =
        ::open(OpenableFolder(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::unexpected(IoError("Cannot write", destination, errno));
    }
    PosixFile folderFile(descriptor, destination);
    return folderFile.sync();
}

// The file a symbolic link at `destination` names; the destination itself otherwise.
Result<std::string> ResolveDestination(const std::string& destination)
{
    struct stat status
    {};
    if (::lstat(destination.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return destination;
    }
    char resolved[PATH_MAX];
    if (::realpath(destination.c_str(), resolved) == nullptr) {
        // A link that leads nowhere is a file in the way like any other: the link
        // itself is replaced.
        if (errno == ENOENT) {
            return destination;
        }
        return std::unexpected(IoError("Cannot write", destination, errno));
    }
    return std::string(resolved);
}

bool LacksAnonymousFiles(int errorNumber)
{
    return errorNumber == EOPNOTSUPP || errorNumber == EISDIR || errorNumber == EINVAL;
}

// Only an operation that gives a file a temporary name can leave one behind, when it
// is killed before the rename; such an operation also clears what killed ones left in
// the folder. Others (a new file, linked straight under its name) skip the reading of
// a folder that may hold thousands of files.
void SweepBeforeNaming(const std::string& resolved)
{
    SweepTemporaryFiles(FolderOf(resolved));
}

// A named temporary file in the folder, for file systems without O_TMPFILE.
Result<std::pair<PosixFile, std::string>>
CreateNamedTemporary(const std::string& resolved, const std::string& destination, mode_t mode)
{
    SweepBeforeNaming(resolved);
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        std::string name = TemporaryName(resolved);
        const int descriptor =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (descriptor >= 0) {
            return std::pair{PosixFile(descriptor, destination), std::move(name)};
        }
        if (errno != EEXIST && errno != EINTR) {
            return std::unexpected(IoError("Cannot write", destination, errno));
        }
    }
    return std::unexpected(IoError("Cannot write", destination, EEXIST));
}

// A file under its temporary name, or not yet named, is the user's alone.
constexpr mode_t PrivateMode = 0600;

// The process's umask, read where it can be read without changing it: umask() sets
// it as it reads, which another thread could see in between.
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with("Umask:")) {
            continue;
        }
        const std::size_t first = line.find_first_not_of(" \t", 6);
        unsigned mask = 0;
        if (first != std::string::npos &&
            std::from_chars(line.data() + first, line.data() + line.size(), mask, 8).ec ==
                std::errc()) {
            return static_cast<mode_t>(mask) & 0777;
        }
    }
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
}

// The owner and group first, since changing them clears set-user-ID bits that the
// mode then restores. Owner and group are kept where the process may set them.
void TakeOverIdentity(int descriptor, const struct stat& old)
{
    struct stat now
    {};
    if (::fstat(descriptor, &now) == 0) {
        // Owner and group are kept where the process may set them; elsewhere the new
        // file is the user's own, which is no failure.
        if (now.st_uid != old.st_uid) {
            [[maybe_unused]] const int kept =
                ::fchown(descriptor, old.st_uid, static_cast<gid_t>(-1));
        }
        if (now.st_gid != old.st_gid) {
            [[maybe_unused]] const int kept =
                ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid);
        }
    }
    static_cast<void>(::fchmod(descriptor, old.st_mode & 07777));
}

} // namespace

Result<AtomicReplace> AtomicReplace::Begin(const std::string& destination, mode_t newFileMode,
                                           Links links)
{
    auto resolved =
        links == Links::Follow ? ResolveDestination(destination) : Result<std::string>(destination);
    if (!resolved) {
        return std::unexpected(resolved.error());
    }
    std::optional<struct stat> existing;
    struct stat status
    {};
    const int found = links == Links::Follow ? ::stat(resolved->c_str(), &status)
                                             : ::lstat(resolved->c_str(), &status);
    // A link that is itself replaced passes nothing on to the new file.
    const bool replacesLink = found == 0 && S_ISLNK(status.st_mode);
    if (found == 0 && !replacesLink) {
        if (!S_ISREG(status.st_mode)) {
            return std::unexpected(
                EngineError{ErrorKind::Refused, destination, "not a regular file", "Cannot write"});
        }
        existing = status;
    }
    const std::string folder = FolderOf(*resolved);
    std::string namedTemporary;
    int descriptor =
        ::open(OpenableFolder(folder).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, PrivateMode);
    if (descriptor < 0 && !LacksAnonymousFiles(errno)) {
        return std::unexpected(IoError("Cannot write", destination, errno));
    }
    std::optional<PosixFile> file;
    if (descriptor >= 0) {
        file.emplace(descriptor, destination);
    } else {
        auto created = CreateNamedTemporary(*resolved, destination, PrivateMode);
        if (!created) {
            return std::unexpected(created.error());
        }
        file.emplace(std::move(created->first));
        namedTemporary = std::move(created->second);
    }
    AtomicReplace replace(destination, std::move(*resolved), std::move(namedTemporary),
                          std::move(*file), existing, newFileMode & ~CurrentUmask());
    // Marks the file as in use for as long as it is open, named or not, so the sweep
    // leaves it alone. Without advisory locks on this file system the sweep cannot
    // lock it either and leaves it alone too.
    static_cast<void>(::flock(replace.m_file.descriptor(), LOCK_EX | LOCK_NB));
    return replace;
}

AtomicReplace::AtomicReplace(std::string destination, std::string resolved,
                             std::string namedTemporary, PosixFile file,
                             std::optional<struct stat> replaced, mode_t newFileMode)
    : m_destination(std::move(destination))
    , m_resolved(std::move(resolved))
    , m_namedTemporary(std::move(namedTemporary))
    , m_file(std::move(file))
    , m_replaced(replaced)
    , m_newFileMode(newFileMode)
{}

AtomicReplace::AtomicReplace(AtomicReplace&& other) noexcept
    : m_destination(std::move(other.m_destination))
    , m_resolved(std::move(other.m_resolved))
    , m_namedTemporary(std::exchange(other.m_namedTemporary, {}))
    , m_file(std::move(other.m_file))
    , m_replaced(other.m_replaced)
    , m_newFileMode(other.m_newFileMode)
{}

AtomicReplace::~AtomicReplace()
{
    if (!m_namedTemporary.empty()) {
        ::unlink(m_namedTemporary.c_str());
    }
}

bool AtomicReplace::linkAs(const std::string& name) const
{
    const std::string self = "/proc/self/fd/" + std::to_string(m_file.descriptor());
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

void AtomicReplace::takeFinalIdentity() const
{
    if (m_replaced) {
        TakeOverIdentity(m_file.descriptor(), *m_replaced);
    } else {
        static_cast<void>(::fchmod(m_file.descriptor(), m_newFileMode));
    }
}

// An anonymous file gets its name only now, just before the rename, so a run killed
// at any earlier moment leaves nothing in the folder.
Result<std::string> AtomicReplace::giveName()
{
    if (!m_namedTemporary.empty()) {
        return m_namedTemporary;
    }
    SweepBeforeNaming(m_resolved);
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        std::string name = TemporaryName(m_resolved);
        if (linkAs(name)) {
            m_namedTemporary = name;
            return name;
        }
        if (errno != EEXIST && errno != EINTR) {
            return std::unexpected(IoError("Cannot write", m_destination, errno));
        }
    }
    return std::unexpected(IoError("Cannot write", m_destination, EEXIST));
}

Status AtomicReplace::commit()
{
    if (auto synced = m_file.sync(); !synced) {
        return synced;
    }
    // With nothing to replace, the anonymous file is linked straight under its final
    // name: no temporary name ever stands in the folder, not even for a moment.
    const bool linkedInPlace = m_namedTemporary.empty() && !m_replaced && linkAs(m_resolved);
    if (!linkedInPlace) {
        if (m_namedTemporary.empty() && !m_replaced && errno != EEXIST) {
            return std::unexpected(IoError("Cannot write", m_destination, errno));
        }
        const auto name = giveName();
        if (!name) {
            return std::unexpected(name.error());
        }
        if (::rename(name->c_str(), m_resolved.c_str()) != 0) {
            return std::unexpected(IoError("Cannot replace", m_destination, errno));
        }
        m_namedTemporary.clear();
    }
    // The final owner and mode only once the file stands under its final name, set on
    // the open descriptor: a kill at any moment before leaves the file private (0600),
    // under its temporary name or already under the destination's.
    takeFinalIdentity();
    if (auto closed = m_file.close(); !closed) {
        return closed;
    }
    // The rename itself becomes durable only once the folder is flushed.
    return SyncFolder(FolderOf(m_resolved), m_destination);
}

} // namespace zorvane
