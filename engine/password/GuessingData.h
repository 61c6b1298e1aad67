// SPDX-License-Identifier: MIT
#pragma once

// The word lists and keyboard maps a guesser starts from, read once from the files that
// ship with the program (share/zorvane/passwords/ beside the folder of the executable,
// in the build tree as in the installed tree; one folder further up for the test
// programs of the build tree).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorvane::guessing {

enum class WordKind : std::uint8_t
{
    Password,       // a password people use
    Word,           // a common word of a language
    Name,           // a first or last name
    PassphraseWord, // a word of a list that passphrases are drawn from
};

// Words sorted by their UTF-8 bytes, each with the bits of its rank in the most
// frequent list that holds it. A search narrows a range of them byte by byte, as a walk
// down a trie would.
class WordList
{
public:
    struct Range
    {
        std::uint32_t first = 0;
        std::uint32_t last = 0; // one past
        [[nodiscard]] bool empty() const { return first >= last; }
    };

    [[nodiscard]] Range all() const { return {0, static_cast<std::uint32_t>(m_starts.size())}; }
    // The words of `range` (which share their first `depth` bytes) whose next byte is
    // `byte`.
    [[nodiscard]] Range narrow(Range range, std::size_t depth, unsigned char byte) const;
    [[nodiscard]] std::size_t length(std::uint32_t index) const { return m_lengths[index]; }
    [[nodiscard]] float bits(std::uint32_t index) const { return m_bits[index]; }
    [[nodiscard]] WordKind kind(std::uint32_t index) const { return m_kinds[index]; }
    [[nodiscard]] std::size_t size() const { return m_starts.size(); }

    // Reads words.txt; false when a line is malformed or out of order.
    [[nodiscard]] bool parse(std::string text);

private:
    [[nodiscard]] int byteAt(std::uint32_t index, std::size_t depth) const;

    std::string m_text;
    std::vector<std::uint32_t> m_starts;
    std::vector<std::uint8_t> m_lengths;
    std::vector<float> m_bits;
    std::vector<WordKind> m_kinds;
    std::array<std::uint32_t, 257> m_byFirstByte{}; // where the words of each first byte start
};

// One keyboard layout: for each key (and its shifted form), its neighbour in each
// direction, as the key and its shifted form; 0 where there is none.
struct KeyboardLayout
{
    static constexpr std::size_t MaxDirections = 8;
    using Neighbours = std::array<std::array<char32_t, 2>, MaxDirections>;

    std::string name;
    std::size_t directions = 0;
    std::unordered_map<char32_t, Neighbours> keys;
    double averageDegree = 0;

    // The direction in which `next` lies from `key`, or -1; `shifted` tells whether
    // `next` is the shifted form.
    [[nodiscard]] int direction(char32_t key, char32_t next, bool& shifted) const;
    // Whether `next` (or its shifted form) lies in direction `direction` of `key`.
    [[nodiscard]] bool lies(char32_t key, char32_t next, std::size_t direction) const;
};

struct GuessingData
{
    WordList words;
    std::vector<KeyboardLayout> keyboards;
};

// The folder the lists are read from.
[[nodiscard]] std::string GuessingDataFolder();

// The lists, read at the first call; nullptr when they could not be read, and then
// `problem` says why.
[[nodiscard]] const GuessingData* LoadedGuessingData(std::string* problem = nullptr);

} // namespace zorvane::guessing
