// SPDX-License-Identifier: MIT
#include "engine/password/PasswordPatterns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ranges>
#include <string_view>

namespace zorvane::guessing {
namespace {

bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

double Log2(double value)
{
    return std::log2(std::max(value, 1.0));
}

// log2 of the sum of C(n, i) for i from 1 to k.
double Log2SumOfBinomials(std::size_t n, std::size_t k)
{
    double sum = 0;
    double binomial = 1;
    for (std::size_t i = 1; i <= k && i <= n; ++i) {
        binomial = binomial * static_cast<double>(n - i + 1) / static_cast<double>(i);
        sum += binomial;
    }
    return Log2(sum);
}

bool IsLowerLetter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= 0xDF && c <= 0x24F && c != 0xF7) ||
           (c >= 0x3AC && c <= 0x3CE) || (c >= 0x430 && c <= 0x45F);
}

// Scripts whose words the lists do not hold: a run of letters of one counts as words of
// its language, not as so many random characters.
struct Script
{
    int id = 0; // 0: none of them
    std::size_t longestWord = 0;
    double letterBits = 0; // of a letter on its own
};

Script ScriptOf(char32_t c)
{
    const auto in = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
    constexpr double Alphabet = 5.5; // some 30 to 50 letters
    if (in(0x370, 0x3FF) || in(0x1F00, 0x1FFF)) {
        return {1, 14, Alphabet};
    }
    if (in(0x400, 0x52F)) {
        return {2, 14, Alphabet};
    }
    if (in(0x531, 0x58F)) {
        return {3, 14, Alphabet};
    }
    if (in(0x5D0, 0x5FF)) {
        return {4, 14, Alphabet};
    }
    if ((in(0x620, 0x6FF) && !in(0x660, 0x669) && !in(0x6F0, 0x6F9)) || in(0x750, 0x77F) ||
        in(0xFB50, 0xFDFF) || in(0xFE70, 0xFEFF)) {
        return {5, 14, Alphabet};
    }
    if (in(0x900, 0xDFF) || in(0xE00, 0xEFF) || in(0x1200, 0x137F) || in(0x10A0, 0x10FF)) {
        return {static_cast<int>(6 + ((c - 0x900) >> 7)), 14, 6.5};
    }
    if (in(0x3040, 0x30FF)) {
        return {100, 6, 6.5};
    }
    if (in(0x1100, 0x11FF) || in(0x3130, 0x318F) || in(0xAC00, 0xD7AF)) {
        return {101, 4, 11.8};
    }
    if (in(0x3400, 0x4DBF) || in(0x4E00, 0x9FFF) || in(0xF900, 0xFAFF) || in(0x20000, 0x2FFFF)) {
        return {102, 4, 11.8};
    }
    return {};
}

bool IsEmoji(char32_t c)
{
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || c == 0x2764;
}

// The emoji people send most, most used first.
constexpr std::u32string_view PopularEmoji = U"😂❤🤣👍😭🙏😘🥰😍😊"
                                             U"🎉😁💕🥺😅🔥☺🤦♥🤷"
                                             U"🙄😆🤗😉🎂🤔👏🙂😳🥳"
                                             U"😎👌💜😔💪✨💖👀😋😏"
                                             U"😢👉💗😩💯🌹💞🎈💙😃"
                                             U"😡💐😜🙈🤞😄🤤🙌🤪❣"
                                             U"😀💋💀👇💔😌💓🤩🙃😬"
                                             U"😱😴🤭😐🌞😒😇🌸😈🎶"
                                             U"✌🎊🥵😞💚☀🖤💰😚👑"
                                             U"🎁💥🙋☹😑🥴👈💩✅👋"
                                             U"🤮";

// One way to look a text up in the word list: its UTF-8 bytes, where each code point
// starts, and how a place in it maps back to the password.
struct LookupText
{
    std::string_view utf8;
    std::span<const std::size_t> offsets;
};

// Calls `found(begin, end, index)` for every word of the list that `text` holds, by
// code point positions in `text`.
template<typename Found>
void LookUp(const LookupText& text, const WordList& words, Found&& found)
{
    const std::size_t count = text.offsets.size() - 1;
    for (std::size_t begin = 0; begin < count; ++begin) {
        WordList::Range range = words.all();
        std::size_t end = begin + 1;
        for (std::size_t byte = text.offsets[begin]; byte < text.utf8.size(); ++byte) {
            const std::size_t depth = byte - text.offsets[begin];
            range = words.narrow(range, depth, static_cast<unsigned char>(text.utf8[byte]));
            if (range.empty()) {
                break;
            }
            if (byte + 1 != text.offsets[end]) {
                continue;
            }
            if (words.length(range.first) == depth + 1 && end - begin >= 2) {
                found(begin, end, range.first);
            }
            ++end;
        }
    }
}

PartKind KindOfWord(WordKind kind)
{
    switch (kind) {
    case WordKind::Password:
        return PartKind::CommonPassword;
    case WordKind::Name:
        return PartKind::Name;
    case WordKind::PassphraseWord:
        return PartKind::PassphraseWord;
    case WordKind::Word:
        break;
    }
    return PartKind::Word;
}

bool HasLetter(std::span<const char32_t> typed)
{
    return std::ranges::any_of(typed,
                               [](char32_t c) { return FoldCase(c) != c || IsLowerLetter(c); });
}

// The guesses of a walk of `length` keys with `turns` changes of direction, as zxcvbn
// counts them: any start key, then a direction at each turn.
double WalkBits(const KeyboardLayout& layout, std::size_t length, std::size_t turns,
                std::size_t shifted)
{
    const double keys = static_cast<double>(layout.keys.size());
    double guesses = 0;
    for (std::size_t i = 2; i <= length; ++i) {
        double binomial = 1; // C(i - 1, j - 1)
        for (std::size_t j = 1; j <= std::min(turns, i - 1); ++j) {
            guesses += binomial * keys * std::pow(layout.averageDegree, static_cast<double>(j));
            binomial = binomial * static_cast<double>(i - j) / static_cast<double>(j);
        }
    }
    double bits = Log2(guesses);
    if (shifted > 0) {
        const std::size_t unshifted = length - shifted;
        bits += unshifted == 0 ? 1 : Log2SumOfBinomials(length, std::min(shifted, unshifted));
    }
    return bits;
}

std::size_t DigitValue(std::span<const char32_t> digits)
{
    std::size_t value = 0;
    for (const char32_t digit : digits) {
        value = value * 10 + (digit - U'0');
    }
    return value;
}

// The year of a date read from three numbers (value, digits), day and month either way
// round and the year first or last; 0 when they are no date.
int YearOfDate(std::span<const std::pair<std::size_t, std::size_t>, 3> parts)
{
    const auto year = [](std::pair<std::size_t, std::size_t> part) -> int {
        const auto [value, digits] = part;
        if (digits == 4) {
            return value >= 1900 && value <= 2099 ? static_cast<int>(value) : 0;
        }
        if (digits == 2) {
            return static_cast<int>(value > 30 ? 1900 + value : 2000 + value);
        }
        return 0;
    };
    const auto dayMonth = [](std::size_t a, std::size_t b) {
        const auto valid = [](std::size_t day, std::size_t month) {
            return day >= 1 && day <= 31 && month >= 1 && month <= 12;
        };
        return valid(a, b) || valid(b, a);
    };
    if (parts[0].second <= 2 && parts[1].second <= 2 && dayMonth(parts[0].first, parts[1].first)) {
        if (const int y = year(parts[2]); y != 0) {
            return y;
        }
    }
    if (parts[1].second <= 2 && parts[2].second <= 2 && dayMonth(parts[1].first, parts[2].first)) {
        if (const int y = year(parts[0]); y != 0) {
            return y;
        }
    }
    return 0;
}

double YearBits(int year)
{
    return Log2(std::max(std::abs(year - 2026), 20));
}

bool IsDateSeparator(char32_t c)
{
    return c == U' ' || c == U'/' || c == U'\\' || c == U'_' || c == U'.' || c == U'-';
}

} // namespace

double CaseBits(std::span<const char32_t> typed)
{
    std::size_t upper = 0;
    std::size_t lower = 0;
    for (const char32_t c : typed) {
        upper += FoldCase(c) != c ? 1 : 0;
        lower += IsLowerLetter(c) ? 1 : 0;
    }
    if (upper == 0) {
        return 0;
    }
    const auto isUpper = [](char32_t c) { return FoldCase(c) != c; };
    if (lower == 0 || (upper == 1 && (isUpper(typed.front()) || isUpper(typed.back())))) {
        return 1;
    }
    return Log2SumOfBinomials(upper + lower, std::min(upper, lower));
}

double RandomCharacterBits(char32_t c)
{
    if (IsDigit(c)) {
        return std::log2(10.0);
    }
    if (c >= U'a' && c <= U'z') {
        return std::log2(26.0);
    }
    if (c >= U'A' && c <= U'Z') {
        return std::log2(52.0);
    }
    if (c < 0x80) {
        return std::log2(33.0); // a symbol or the space
    }
    if (c >= 0xC0 && c <= 0x24F) {
        return 6;
    }
    if (const Script script = ScriptOf(c); script.id != 0) {
        return script.letterBits;
    }
    if (IsEmoji(c)) {
        return 11.8; // some 3,600 emoji
    }
    if (c >= 0x1F3FB && c <= 0x1F3FF) {
        return std::log2(5.0); // a skin tone
    }
    return 8;
}

bool IsModifierOnly(char32_t c)
{
    return c == 0xFE0F || c == 0xFE0E || c == 0x200D;
}

void FindWords(const PasswordText& text, const WordList& words, std::vector<Match>& matches)
{
    const auto add = [&](std::size_t begin, std::size_t end, std::uint32_t index, double extra) {
        const auto typed = text.typed.subspan(begin, end - begin);
        matches.push_back({begin, end, words.bits(index) + CaseBits(typed) + extra,
                           KindOfWord(words.kind(index))});
    };
    LookUp({text.foldedUtf8, text.byteOffsets}, words,
           [&](std::size_t begin, std::size_t end, std::uint32_t index) {
               add(begin, end, index, 0);
           });
    for (std::size_t way = 0; way < 2; ++way) {
        LookUp({text.leetUtf8[way], text.leetOffsets[way]}, words,
               [&](std::size_t begin, std::size_t end, std::uint32_t index) {
                   const auto typed = text.typed.subspan(begin, end - begin);
                   const auto substituted = static_cast<std::size_t>(
                       std::ranges::count_if(std::views::iota(begin, end), [&](std::size_t i) {
                           return text.leet[way][i] != text.folded[i];
                       }));
                   if (substituted > 0 && HasLetter(typed)) {
                       add(begin, end, index, static_cast<double>(substituted));
                   }
               });
    }
    const std::size_t count = text.folded.size();
    LookUp({text.reversedUtf8, text.reversedOffsets}, words,
           [&](std::size_t begin, std::size_t end, std::uint32_t index) {
               if (end - begin >= 3) {
                   add(count - end, count - begin, index, 1);
               }
           });
}

void FindUserWords(const PasswordText& text, std::span<const std::u32string> userWords,
                   std::vector<Match>& matches)
{
    const std::size_t count = text.folded.size();
    for (const std::u32string& word : userWords) {
        if (word.size() < 3) {
            continue;
        }
        for (std::size_t begin = 0; begin < count; ++begin) {
            if (text.folded[begin] != word[0]) {
                continue;
            }
            // Separators in the password are skipped: the words are kept without them.
            std::size_t at = begin;
            std::size_t matched = 0;
            while (at < count && matched < word.size()) {
                if (text.folded[at] == word[matched]) {
                    ++matched;
                } else if (!IsSeparator(text.folded[at])) {
                    break;
                }
                ++at;
            }
            if (matched == word.size()) {
                const auto typed = text.typed.subspan(begin, at - begin);
                matches.push_back({begin, at, CaseBits(typed), PartKind::Published});
            }
        }
    }
}

void FindScriptWords(const PasswordText& text, std::vector<Match>& matches)
{
    // Sixteen bits: a word among the 65,536 most common of its language.
    constexpr double WordBits = 16;
    const std::size_t count = text.folded.size();
    for (std::size_t begin = 0; begin < count; ++begin) {
        const Script script = ScriptOf(text.folded[begin]);
        if (script.id == 0) {
            continue;
        }
        for (std::size_t end = begin + 1; end < count && end - begin < script.longestWord &&
                                          ScriptOf(text.folded[end]).id == script.id;
             ++end) {
            const auto typed = text.typed.subspan(begin, end + 1 - begin);
            matches.push_back({begin, end + 1, WordBits + CaseBits(typed), PartKind::ScriptWord});
        }
    }
}

void FindKeyboardWalks(const PasswordText& text, std::span<const KeyboardLayout> layouts,
                       std::vector<Match>& matches)
{
    const std::size_t count = text.typed.size();
    for (const KeyboardLayout& layout : layouts) {
        for (std::size_t begin = 0; begin + 2 < count; ++begin) {
            int direction = -1;
            std::size_t turns = 0;
            std::size_t shifted = 0;
            for (std::size_t at = begin; at + 1 < count; ++at) {
                bool nextShifted = false;
                const int next = layout.direction(text.typed[at], text.typed[at + 1], nextShifted);
                if (next < 0) {
                    break;
                }
                turns += next != direction ? 1 : 0;
                direction = next;
                shifted += nextShifted ? 1 : 0;
                const std::size_t length = at + 2 - begin;
                if (length >= 3) {
                    matches.push_back({begin, at + 2, WalkBits(layout, length, turns, shifted),
                                       PartKind::Keyboard});
                }
            }
        }
    }
}

void FindSequences(const PasswordText& text, std::vector<Match>& matches)
{
    // Runs are read over the characters that are not separators, so that "abcde-fghij"
    // is one run typed in groups.
    const auto& folded = text.folded;
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < folded.size(); ++i) {
        if (!IsSeparator(folded[i])) {
            kept.push_back(i);
        }
    }
    const auto at = [&](std::size_t k) { return static_cast<long>(folded[kept[k]]); };
    for (std::size_t begin = 0; begin + 2 < kept.size(); ++begin) {
        const long step = at(begin + 1) - at(begin);
        if (step == 0 || std::labs(step) > 5) {
            continue;
        }
        const char32_t first = folded[kept[begin]];
        const double start = std::u32string_view(U"az019").find(first) != std::u32string_view::npos
                                 ? 4
                             : IsDigit(first) ? 10
                                              : 26;
        for (std::size_t end = begin + 2; end < kept.size() && at(end) - at(end - 1) == step;
             ++end) {
            const std::size_t length = end + 1 - begin;
            const std::size_t span = kept[end] + 1 - kept[begin];
            // Separators within the run: which one, and the length of the groups.
            const double grouping = span > length ? 2 + Log2(static_cast<double>(length)) : 0;
            const double bits = Log2(start) + Log2(static_cast<double>(length)) +
                                (step < 0 ? 1 : 0) + Log2(static_cast<double>(std::labs(step))) +
                                grouping;
            matches.push_back({kept[begin], kept[end] + 1, bits, PartKind::Sequence});
        }
    }
}

void FindRepeats(const PasswordText& text, std::span<const KeyboardLayout> layouts,
                 std::vector<Match>& matches)
{
    const auto& folded = text.folded;
    const std::size_t count = folded.size();
    constexpr std::size_t LongestUnit = 64;
    const auto same = [&](std::size_t a, std::size_t b, std::size_t length) {
        return std::equal(folded.begin() + static_cast<std::ptrdiff_t>(a),
                          folded.begin() + static_cast<std::ptrdiff_t>(a + length),
                          folded.begin() + static_cast<std::ptrdiff_t>(b));
    };
    const auto primitive = [&](std::size_t begin, std::size_t unit) {
        for (std::size_t period = 1; period < unit; ++period) {
            if (unit % period == 0 && same(begin, begin + period, unit - period)) {
                return false;
            }
        }
        return true;
    };
    for (std::size_t begin = 0; begin + 1 < count; ++begin) {
        for (std::size_t unit = 1; unit <= LongestUnit && begin + unit < count; ++unit) {
            // The text from `begin` repeats with period `unit` for `unit + follow`
            // characters: a second copy cut short by at most one character counts too,
            // as "dragon-dragon" does.
            std::size_t follow = 0;
            while (begin + unit + follow < count &&
                   folded[begin + follow] == folded[begin + unit + follow]) {
                ++follow;
            }
            if (follow < std::max<std::size_t>(unit - 1, 1) || !primitive(begin, unit)) {
                continue;
            }
            const std::size_t copies = (unit + follow + unit - 1) / unit;
            const double bits = Log2(static_cast<double>(copies));
            matches.push_back(
                {begin, begin + unit + follow, bits, PartKind::Repeat, begin, begin + unit});
            if (follow % unit != 0 && follow >= unit) {
                // Also the whole copies alone, for a last one that is better read otherwise.
                const std::size_t whole = begin + unit + follow - follow % unit;
                matches.push_back({begin, whole, Log2(static_cast<double>(copies - 1)),
                                   PartKind::Repeat, begin, begin + unit});
            }
        }
    }

    // A part typed again one key over, as "1qaz" then "2wsx".
    const auto& typed = text.typed;
    const double layoutBits = Log2(static_cast<double>(layouts.size()));
    for (std::size_t begin = 0; begin + 3 < count; ++begin) {
        for (std::size_t unit = 2; unit <= 16 && begin + 2 * unit <= count; ++unit) {
            for (const KeyboardLayout& layout : layouts) {
                bool shifted = false;
                const int direction = layout.direction(typed[begin], typed[begin + unit], shifted);
                if (direction < 0) {
                    continue;
                }
                const auto moved = [&](std::size_t from) {
                    for (std::size_t i = 0; i < unit; ++i) {
                        if (!layout.lies(typed[from + i], typed[from + unit + i],
                                         static_cast<std::size_t>(direction))) {
                            return false;
                        }
                    }
                    return true;
                };
                if (!moved(begin)) {
                    continue;
                }
                std::size_t copies = 2;
                while (begin + (copies + 1) * unit <= count && moved(begin + (copies - 1) * unit)) {
                    ++copies;
                }
                const double bits = Log2(static_cast<double>(copies)) +
                                    Log2(static_cast<double>(layout.directions)) + layoutBits;
                matches.push_back({begin, begin + copies * unit, bits, PartKind::ShiftedRepeat,
                                   begin, begin + unit});
                break;
            }
        }
    }

    // A part typed again with a number that counts, as "dragon01-dragon02-dragon03".
    for (std::size_t begin = 0; begin + 3 < count; ++begin) {
        for (std::size_t unit = 2; unit <= LongestUnit && begin + 2 * unit <= count; ++unit) {
            const std::size_t next = begin + unit;
            std::size_t first = unit;
            std::size_t last = 0;
            bool differs = true;
            for (std::size_t i = 0; i < unit && differs; ++i) {
                if (folded[begin + i] == folded[next + i]) {
                    continue;
                }
                differs = IsDigit(folded[begin + i]) && IsDigit(folded[next + i]);
                first = std::min(first, i);
                last = i + 1;
            }
            // A counter stands beside something it counts: digits alone are no unit.
            const bool onlyDigits =
                std::all_of(folded.begin() + static_cast<std::ptrdiff_t>(begin),
                            folded.begin() + static_cast<std::ptrdiff_t>(next), IsDigit);
            if (!differs || last == 0 || onlyDigits) {
                continue;
            }
            while (first > 0 && IsDigit(folded[begin + first - 1]) &&
                   IsDigit(folded[next + first - 1])) {
                --first;
            }
            while (last < unit && IsDigit(folded[begin + last]) && IsDigit(folded[next + last])) {
                ++last;
            }
            const auto value = [&](std::size_t copy) {
                return static_cast<long>(
                    DigitValue(folded.subspan(begin + copy * unit + first, last - first)));
            };
            const long step = value(1) - value(0);
            if (step == 0 || std::labs(step) > 100) {
                continue;
            }
            // Copy `copy`, whole or its first `length` characters, follows the count.
            const auto follows = [&](std::size_t copy, std::size_t length) {
                const std::size_t at = begin + copy * unit;
                for (std::size_t i = 0; i < length; ++i) {
                    const bool inCounter = i >= first && i < last;
                    if (inCounter ? !IsDigit(folded[at + i])
                                  : folded[at + i] != folded[begin + i]) {
                        return false;
                    }
                }
                return length < last || value(copy) == value(0) + static_cast<long>(copy) * step;
            };
            std::size_t copies = 2;
            while (begin + (copies + 1) * unit <= count && follows(copies, unit)) {
                ++copies;
            }
            std::size_t end = begin + copies * unit;
            const std::size_t rest = std::min(unit - 1, count - end);
            if (rest >= last && follows(copies, rest)) {
                end += rest;
            }
            const double bits =
                Log2(static_cast<double>(copies)) + Log2(static_cast<double>(std::labs(step))) + 1;
            matches.push_back({begin, end, bits, PartKind::Counter, begin, begin + unit});
        }
    }
}

void FindDates(const PasswordText& text, std::vector<Match>& matches)
{
    const auto& typed = text.typed;
    const std::size_t count = typed.size();
    constexpr std::size_t Lengths[] = {1, 2, 4};
    for (std::size_t begin = 0; begin < count; ++begin) {
        std::size_t digits = 0;
        while (begin + digits < count && digits < 8 && IsDigit(typed[begin + digits])) {
            ++digits;
        }
        // A date or year amid more digits is no date a person typed: one side of it
        // at least ends the digits.
        const auto delimited = [&](std::size_t end) {
            return begin == 0 || !IsDigit(typed[begin - 1]) || end == count || !IsDigit(typed[end]);
        };
        if (digits >= 4 && delimited(begin + 4)) {
            const std::size_t year = DigitValue(typed.subspan(begin, 4));
            if (year >= 1900 && year <= 2099) {
                matches.push_back(
                    {begin, begin + 4, YearBits(static_cast<int>(year)), PartKind::Year});
            }
        }
        // Day, month and year run together.
        for (std::size_t length = 4; length <= digits; ++length) {
            double best = -1;
            for (const std::size_t a : Lengths) {
                for (const std::size_t b : Lengths) {
                    if (a + b >= length ||
                        std::ranges::find(Lengths, length - a - b) == std::end(Lengths)) {
                        continue;
                    }
                    const std::size_t c = length - a - b;
                    const std::pair<std::size_t, std::size_t> parts[3] = {
                        {DigitValue(typed.subspan(begin, a)), a},
                        {DigitValue(typed.subspan(begin + a, b)), b},
                        {DigitValue(typed.subspan(begin + a + b, c)), c}};
                    if (const int year = YearOfDate(parts); year != 0) {
                        const double bits = Log2(365) + YearBits(year);
                        best = best < 0 ? bits : std::min(best, bits);
                    }
                }
            }
            if (best >= 0 && delimited(begin + length)) {
                matches.push_back({begin, begin + length, best, PartKind::Date});
            }
        }
        // Day, month and year with a separator between them.
        const auto run = [&](std::size_t at) {
            std::size_t length = 0;
            while (at + length < count && IsDigit(typed[at + length])) {
                ++length;
            }
            return length;
        };
        const std::size_t a = run(begin);
        if (a == 0 || a > 4 || (begin > 0 && IsDigit(typed[begin - 1])) || begin + a + 1 >= count ||
            !IsDateSeparator(typed[begin + a])) {
            continue;
        }
        const char32_t separator = typed[begin + a];
        const std::size_t b = run(begin + a + 1);
        const std::size_t third = begin + a + 1 + b + 1;
        if (b == 0 || b > 2 || third >= count || typed[third - 1] != separator) {
            continue;
        }
        const std::size_t c = run(third);
        if (c == 0 || c > 4) {
            continue;
        }
        const std::pair<std::size_t, std::size_t> parts[3] = {
            {DigitValue(typed.subspan(begin, a)), a},
            {DigitValue(typed.subspan(begin + a + 1, b)), b},
            {DigitValue(typed.subspan(third, c)), c}};
        if (const int year = YearOfDate(parts); year != 0) {
            matches.push_back({begin, third + c, Log2(365) + YearBits(year) + 2, PartKind::Date});
        }
    }
}

void FindPhoneNumbers(const PasswordText& text, std::vector<Match>& matches)
{
    const auto& typed = text.typed;
    const std::size_t count = typed.size();
    const auto isJoin = [](char32_t c) { return c == U' ' || c == U'-' || c == U'.' || c == U'/'; };
    for (std::size_t begin = 0; begin < count; ++begin) {
        const bool plus = typed[begin] == U'+';
        if (!(plus || IsDigit(typed[begin]) || typed[begin] == U'(') ||
            (begin > 0 && (IsDigit(typed[begin - 1]) || typed[begin - 1] == U'+'))) {
            continue;
        }
        std::size_t at = begin + (plus ? 1 : 0);
        std::size_t digits = 0;
        std::size_t end = begin;
        while (at < count) {
            const char32_t c = typed[at];
            const bool followedByDigit =
                at + 1 < count && (IsDigit(typed[at + 1]) || typed[at + 1] == U'(');
            if (IsDigit(c)) {
                ++digits;
                end = at + 1;
            } else if (c == U')') {
                end = at + 1;
            } else if (!(c == U'(' || (isJoin(c) && followedByDigit))) {
                break;
            }
            ++at;
        }
        // Digits alone are a phone number when they start as one dials (a country or a
        // trunk prefix) or are as many as a number with its area code.
        const bool dialled = plus || typed[begin] == U'0' || typed[begin] == U'(' || digits >= 10 ||
                             end - begin > digits;
        if (dialled && digits >= 7 && digits <= 15 && (end == count || !IsDigit(typed[end]))) {
            // A country and an area a guesser knows leave the last digits to guess.
            const double bits =
                std::log2(10.0) * static_cast<double>(std::max<std::size_t>(digits - 4, 3));
            matches.push_back({begin, end, bits, PartKind::Phone});
        }
    }
}

void FindEmoji(const PasswordText& text, std::vector<Match>& matches)
{
    const auto& typed = text.typed;
    const std::size_t count = typed.size();
    const auto rank = [](char32_t c) -> long {
        const std::size_t at = PopularEmoji.find(c);
        return at == std::u32string_view::npos ? 0 : static_cast<long>(at) + 1;
    };
    // Where the next character that is not only a modifier starts.
    const auto skip = [&](std::size_t at) {
        while (at < count && IsModifierOnly(typed[at])) {
            ++at;
        }
        return at;
    };
    for (std::size_t begin = 0; begin < count; ++begin) {
        const long first = rank(typed[begin]);
        if (first == 0) {
            continue;
        }
        std::size_t end = skip(begin + 1);
        matches.push_back({begin, end, Log2(static_cast<double>(first)) + 1, PartKind::Emoji});
        // Popular emoji in their order of use, either way.
        long step = 0;
        long previous = first;
        std::size_t length = 1;
        while (end < count) {
            const long next = rank(typed[end]);
            if (next == 0 || std::labs(next - previous) != 1 ||
                (step != 0 && next - previous != step)) {
                break;
            }
            step = next - previous;
            previous = next;
            ++length;
            end = skip(end + 1);
            if (length >= 3) {
                const double bits = Log2(static_cast<double>(first)) +
                                    Log2(static_cast<double>(length)) + (step < 0 ? 1 : 0) + 1;
                matches.push_back({begin, end, bits, PartKind::Emoji});
            }
        }
    }
}

} // namespace zorvane::guessing
