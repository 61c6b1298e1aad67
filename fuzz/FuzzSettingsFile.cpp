// SPDX-License-Identifier: MIT
// The settings file: any bytes as zorvane.ini, read by the start-up steps and then
// written to by the last-folder rule.
//
// The input up to its first NUL byte is the folder the rule stores (line breaks and
// all, as a folder's name may hold them); the rest is the file.

#include "FuzzSupport.h"
#include "settings/AppSettings.h"
#include "settings/IniSettings.h"
#include "settings/LastFolderRule.h"
#include "settings/StartupSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace {

using namespace zorvane;
using namespace zorvane::storedsettings;
using zorvane::fuzz::Require;

// By index: 0 report folder, 1 start-folder mode, 2 last folder, 3 tray, 4 auto save, 5 seal.
constexpr auto KnownSettings = All;

std::array<std::string, KnownSettings.size()> ReadKnown(const std::string& file)
{
    std::array<std::string, KnownSettings.size()> values;
    for (std::size_t index = 0; index < KnownSettings.size(); ++index) {
        values[index] =
            IniSettings::ReadSetting(file, KnownSettings[index].section, KnownSettings[index].key);
        Require(values[index].size() <= 4 * IniSettings::MaxReadLength, "a value read too long");
        Require(values[index].empty() ||
                    (values[index].front() != ' ' && values[index].back() != ' '),
                "a value read with blanks around it");
    }
    return values;
}

bool HoldsControlCharacter(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return true;
        }
    }
    return false;
}

std::string TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The first `count` UTF-8 characters (every byte but 10xxxxxx starts one).
std::string_view FirstCharacters(std::string_view text, std::size_t count)
{
    std::size_t characters = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if ((static_cast<unsigned char>(text[index]) & 0xC0) != 0x80 && characters++ == count) {
            return text.substr(0, index);
        }
    }
    return text;
}

// What reading gives back after `value` was written: cut to the stored length, the
// blanks the file format drops, cut to the read length.
std::string ReadBack(std::string_view value)
{
    const std::string stored = TrimBlanks(FirstCharacters(value, IniSettings::MaxWriteLength));
    return TrimBlanks(FirstCharacters(stored, IniSettings::MaxReadLength));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& scratch = fuzz::ScratchFolder::Get();
    scratch.clear();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t folderEnd = input.find('\0');
    const std::string folder(input.substr(0, folderEnd));
    const std::string file = scratch.file("zorvane.ini");
    fuzz::WriteWholeFile(file,
                         folderEnd == std::string_view::npos ? "" : input.substr(folderEnd + 1));

    const StartupState state = StartupSettings::Run(file, "/var/app/", "/home/u/");
    const auto afterStartup = ReadKnown(file);
    Require(afterStartup[0] == "/var/app/", "start-up did not store the report folder");
    Require(afterStartup[1] == SystemDefaultValue || afterStartup[1] == LastOpenValue,
            "start-up left a start-folder mode other than 1 or 2");
    Require(!state.initialFolder.empty(), "no start folder");
    Require(state.trayChecked == (afterStartup[3] == CheckedValue), "tray mark misread");

    // The rule writes only "Path_Name", and only in last-open mode; a folder that
    // cannot be stored leaves the file as it was.
    const std::string before = fuzz::ReadWholeFile(file);
    const bool written = LastFolderRule::Apply(file, folder);
    const auto afterRule = ReadKnown(file);
    const bool lastOpen = afterStartup[1] == LastOpenValue;
    if (!written) {
        Require(fuzz::ReadWholeFile(file) == before, "a refused write changed the file");
        Require(!lastOpen ||
                    HoldsControlCharacter(FirstCharacters(folder, IniSettings::MaxWriteLength)),
                "a storable folder was not stored");
    } else {
        Require(lastOpen, "the rule wrote outside last-open mode");
        for (std::size_t index = 0; index < KnownSettings.size(); ++index) {
            if (index != 2) {
                Require(afterRule[index] == afterStartup[index],
                        "writing a folder changed another key");
            }
        }
        Require(afterRule[2] == ReadBack(folder), "the folder read back is not the one written");
    }
    Require(scratch.names() == std::set<std::string>{"zorvane.ini"}, "stray file");
    return 0;
}
