// SPDX-License-Identifier: MIT
#include "IniSettings.h"

#define SI_NO_CONVERSION
#include <SimpleIni.h>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvane {
namespace {

constexpr std::string_view Blanks = " \t";

std::string TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(Blanks);
    return std::string(text.substr(first, last - first + 1));
}

// The first `count` characters of UTF-8 text: a cut never splits a character.
std::string_view FirstCharacters(std::string_view text, std::size_t count)
{
    std::size_t characters = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        // Every byte but a continuation byte (10xxxxxx) starts a character.
        const bool startsCharacter = (static_cast<unsigned char>(text[index]) & 0xC0) != 0x80;
        if (startsCharacter && characters++ == count) {
            return text.substr(0, index);
        }
    }
    return text;
}

bool HoldsControlCharacter(std::string_view text)
{
    return std::ranges::any_of(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

std::string SettingName(std::string_view section, std::string_view key)
{
    return "\"" + std::string(key) + "\" of [" + std::string(section) + "]";
}

enum class LoadOutcome
{
    Loaded,
    Missing,
    Failed
};

LoadOutcome Load(CSimpleIniA& ini, const std::string& file)
{
    struct stat info
    {};
    if (::stat(file.c_str(), &info) != 0) {
        return errno == ENOENT ? LoadOutcome::Missing : LoadOutcome::Failed;
    }
    // The INI loader would take a folder's size as a file length, and a pipe could
    // block it: only a regular file is handed to it.
    if (!S_ISREG(info.st_mode)) {
        return LoadOutcome::Failed;
    }
    return ini.LoadFile(file.c_str()) == SI_OK ? LoadOutcome::Loaded : LoadOutcome::Failed;
}

std::string FolderOf(const std::string& file)
{
    const auto slash = file.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : file.substr(0, slash);
}

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    ::fsync(fd);
    ::close(fd);
}

// Writes the whole text to a temporary file beside `file`, flushes it and renames
// it over `file`, so readers and crashes only ever see a complete file.
bool ReplaceAtomically(const std::string& file, std::string_view text, mode_t mode)
{
    const std::string folder = FolderOf(file);
    std::string temporary = folder + "/.zorvane.ini.XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, text) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

} // namespace

std::string IniSettings::ReadSetting(const std::string& file, std::string_view section,
                                     std::string_view key)
{
    CSimpleIniA ini;
    if (Load(ini, file) != LoadOutcome::Loaded) {
        return {};
    }
    const std::string sectionName(section);
    const std::string keyName(key);
    const char* value = ini.GetValue(sectionName.c_str(), keyName.c_str(), "");
    const std::string trimmed = TrimBlanks(value == nullptr ? "" : value);
    return TrimBlanks(FirstCharacters(trimmed, MaxReadLength));
}

IniSettings::WriteOutcome IniSettings::WriteSetting(const std::string& file,
                                                    std::string_view section, std::string_view key,
                                                    std::string_view value)
{
    const std::string setting = SettingName(section, key);
    const std::string stored(FirstCharacters(value, MaxWriteLength));
    // A line break would end the value and let the rest write another key or section.
    if (HoldsControlCharacter(section) || HoldsControlCharacter(key) ||
        HoldsControlCharacter(stored)) {
        return std::unexpected("Cannot store the setting " + setting +
                               ": it holds a line break or another control character");
    }
    const auto failed = [&setting, &file] {
        return std::unexpected("Cannot store the setting " + setting + " in " + file);
    };

    CSimpleIniA ini;
    ini.SetSpaces(false);
    const LoadOutcome loaded = Load(ini, file);
    if (loaded == LoadOutcome::Failed) {
        // Writing a fresh file now would throw away every other setting.
        return failed();
    }

    const std::string sectionName(section);
    const std::string keyName(key);
    if (ini.SetValue(sectionName.c_str(), keyName.c_str(), stored.c_str()) < 0) {
        return failed();
    }
    std::string text;
    if (ini.Save(text) != SI_OK) {
        return failed();
    }

    mode_t mode = S_IRUSR | S_IWUSR;
    struct stat info
    {};
    if (loaded == LoadOutcome::Loaded && ::stat(file.c_str(), &info) == 0) {
        mode = info.st_mode & 07777;
    }
    if (!ReplaceAtomically(file, text, mode)) {
        return failed();
    }
    return {};
}

} // namespace zorvane
