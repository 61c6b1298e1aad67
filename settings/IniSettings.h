// SPDX-License-Identifier: MIT
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace zorvane {

// Reads and writes single values of an INI file the way the program has always
// stored its settings: nothing is cached, every write goes to the disk at once.
class IniSettings
{
public:
    // Longest value, in characters of its UTF-8 text, that comes back from
    // ReadSetting.
    static constexpr std::size_t MaxReadLength = 127;
    // Longest value, in characters, that WriteSetting stores.
    static constexpr std::size_t MaxWriteLength = 128;

    // The value with surrounding blanks removed, at most MaxReadLength characters.
    // A missing or unreadable file, section or key gives the empty text.
    [[nodiscard]] static std::string ReadSetting(const std::string& file, std::string_view section,
                                                 std::string_view key);

    // Why a setting could not be stored, naming the setting.
    using WriteOutcome = std::expected<void, std::string>;

    // Stores the value (cut to MaxWriteLength characters), creating the file, the
    // section and the key as needed and keeping everything else in the file. The
    // file is replaced atomically, so a crash leaves the old or the new file.
    // A section, key or stored value holding a control character (a line break
    // above all, which would start another key) is refused: the value read back
    // must be the one written, and no other. On failure the file is left as it was.
    [[nodiscard]] static WriteOutcome WriteSetting(const std::string& file,
                                                   std::string_view section, std::string_view key,
                                                   std::string_view value);
};

} // namespace zorvane
