// SPDX-License-Identifier: MIT
#include "engine/password/GuessingData.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <unistd.h>

namespace zorvane::guessing {
namespace {

// The code points of a short UTF-8 text read from our own files, which hold well-formed
// UTF-8 only; a malformed byte counts as itself.
std::u32string DecodeShort(std::string_view text)
{
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (lead < 0x80 || at + length > text.size()) {
            out.push_back(lead);
            ++at;
            continue;
        }
        char32_t code = lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        }
        out.push_back(code);
        at += length;
    }
    return out;
}

std::vector<std::string_view> SplitTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos;
         tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

std::optional<std::string> ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        return std::nullopt;
    }
    return text;
}

// keyboards.txt: a layout, a key, then one neighbour a direction ("-" for none).
std::optional<std::vector<KeyboardLayout>> ParseKeyboards(std::string_view text)
{
    std::vector<KeyboardLayout> layouts;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const auto fields = SplitTabs(line);
        if (fields.size() < 3 || fields.size() - 2 > KeyboardLayout::MaxDirections) {
            return std::nullopt;
        }
        if (layouts.empty() || layouts.back().name != fields[0]) {
            layouts.push_back({std::string(fields[0]), fields.size() - 2, {}, 0});
        }
        const std::u32string key = DecodeShort(fields[1]);
        if (key.size() != 1) {
            return std::nullopt;
        }
        KeyboardLayout::Neighbours neighbours{};
        for (std::size_t direction = 0; direction + 2 < fields.size(); ++direction) {
            if (fields[direction + 2] == "-") {
                continue;
            }
            const std::u32string pair = DecodeShort(fields[direction + 2]);
            neighbours[direction] = {pair.empty() ? 0 : pair[0], pair.size() > 1 ? pair[1] : 0};
        }
        layouts.back().keys.emplace(key[0], neighbours);
    }
    for (KeyboardLayout& layout : layouts) {
        std::size_t links = 0;
        for (const auto& [key, neighbours] : layout.keys) {
            links += static_cast<std::size_t>(
                std::ranges::count_if(neighbours, [](const auto& pair) { return pair[0] != 0; }));
        }
        layout.averageDegree = static_cast<double>(links) /
                               static_cast<double>(std::max<std::size_t>(1, layout.keys.size()));
    }
    return layouts;
}

std::string ProgramFolder()
{
    std::string path(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0) {
        return ".";
    }
    path.resize(static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/'));
}

} // namespace

WordList::Range WordList::narrow(Range range, std::size_t depth, unsigned char byte) const
{
    if (depth == 0 && range.first == 0 && range.last == m_starts.size()) {
        return {m_byFirstByte[byte], m_byFirstByte[byte + 1u]};
    }
    // Within a range that shares `depth` bytes, the words are ordered by the byte at
    // `depth`, a word that ends there (byte -1) first.
    const auto below = [&](std::uint32_t index, int wanted) {
        return byteAt(index, depth) < wanted;
    };
    std::uint32_t low = range.first;
    std::uint32_t high = range.last;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (below(middle, byte)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    std::uint32_t first = low;
    high = range.last;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (below(middle, byte + 1)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return {first, low};
}

int WordList::byteAt(std::uint32_t index, std::size_t depth) const
{
    return depth < m_lengths[index] ? static_cast<unsigned char>(m_text[m_starts[index] + depth])
                                    : -1;
}

bool WordList::parse(std::string text)
{
    m_text = std::move(text);
    const std::string_view all(m_text);
    constexpr std::string_view Kinds = "pwnd";
    std::string_view previous;
    for (std::size_t start = 0; start < all.size();) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) {
            end = all.size();
        }
        // word TAB kind TAB rank
        const std::string_view line = all.substr(start, end - start);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0 || tab > UINT8_MAX || line.size() < tab + 4 ||
            line[tab + 2] != '\t') {
            return false;
        }
        const std::string_view word = line.substr(0, tab);
        const std::size_t kind = Kinds.find(line[tab + 1]);
        unsigned long rank = 0;
        const auto [last, error] =
            std::from_chars(line.data() + tab + 3, line.data() + line.size(), rank);
        if (kind == std::string_view::npos || error != std::errc() ||
            last != line.data() + line.size() || rank == 0 || !(previous < word)) {
            return false;
        }
        previous = word;
        m_starts.push_back(static_cast<std::uint32_t>(start));
        m_lengths.push_back(static_cast<std::uint8_t>(word.size()));
        m_bits.push_back(static_cast<float>(std::log2(static_cast<double>(rank))));
        m_kinds.push_back(static_cast<WordKind>(kind));
        start = end + 1;
    }
    std::size_t word = 0;
    for (std::size_t byte = 0; byte <= 256; ++byte) {
        while (word < m_starts.size() &&
               byteAt(static_cast<std::uint32_t>(word), 0) < static_cast<int>(byte)) {
            ++word;
        }
        m_byFirstByte[byte] = static_cast<std::uint32_t>(word);
    }
    return !m_starts.empty();
}

int KeyboardLayout::direction(char32_t key, char32_t next, bool& shifted) const
{
    const auto found = keys.find(key);
    if (found == keys.end()) {
        return -1;
    }
    for (std::size_t d = 0; d < directions; ++d) {
        const auto& pair = found->second[d];
        if (pair[0] != 0 && (pair[0] == next || pair[1] == next)) {
            shifted = pair[1] == next && pair[0] != next;
            return static_cast<int>(d);
        }
    }
    return -1;
}

bool KeyboardLayout::lies(char32_t key, char32_t next, std::size_t direction) const
{
    const auto found = keys.find(key);
    if (found == keys.end() || direction >= directions) {
        return false;
    }
    const auto& pair = found->second[direction];
    return pair[0] != 0 && (pair[0] == next || pair[1] == next);
}

std::string GuessingDataFolder()
{
    // Installed programs and those of the build tree have share/ beside their folder;
    // the test programs of the build tree sit one folder deeper.
    const std::string program = ProgramFolder();
    for (const std::string_view up : {"/..", "/../.."}) {
        std::string folder = program + std::string(up) + "/share/zorvane/passwords";
        if (::access((folder + "/words.txt").c_str(), R_OK) == 0) {
            return folder;
        }
    }
    return program + "/../share/zorvane/passwords";
}

const GuessingData* LoadedGuessingData(std::string* problem)
{
    static std::once_flag once;
    static std::optional<GuessingData> data;
    static std::string failure;
    std::call_once(once, [] {
        const std::string folder = GuessingDataFolder();
        auto words = ReadWhole(folder + "/words.txt");
        auto keyboards = ReadWhole(folder + "/keyboards.txt");
        if (!words || !keyboards) {
            failure = "the password lists are missing from " + folder;
            return;
        }
        GuessingData loaded;
        auto layouts = ParseKeyboards(*keyboards);
        if (!loaded.words.parse(std::move(*words)) || !layouts) {
            failure = "the password lists in " + folder + " are damaged";
            return;
        }
        loaded.keyboards = std::move(*layouts);
        data = std::move(loaded);
    });
    if (!data && problem != nullptr) {
        *problem = failure;
    }
    return data ? &*data : nullptr;
}

} // namespace zorvane::guessing
