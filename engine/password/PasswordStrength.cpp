// SPDX-License-Identifier: MIT
#include "engine/password/PasswordStrength.h"

#include "engine/zorvane/GuardedPassword.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>
#include <zxcvbn.h>

namespace zorvane {
namespace {

bool AllOf(std::string_view part, std::string_view characters)
{
    return part.find_first_not_of(characters) == std::string_view::npos;
}

// What a part of the password that zxcvbn recognised is, in a few words.
std::string_view DescribeMatch(ZxcTypeMatch_t type, std::string_view part)
{
    switch (static_cast<int>(type) & ~MULTIPLE_MATCH) {
    case DICTIONARY_MATCH:
        return "a common word";
    case DICT_LEET_MATCH:
        // zxcvbn reads a lone "1" as the word "l" in look-alike spelling.
        return AllOf(part, "0123456789") ? "digits" : "a common word in look-alike spelling";
    case USER_MATCH:
    case USER_LEET_MATCH:
        return "a name or example that guessers try first";
    case REPEATS_MATCH:
        return "repeated characters";
    case SEQUENCE_MATCH:
        return "a sequence such as abc or 123";
    case SPATIAL_MATCH:
        return "a keyboard pattern";
    case DATE_MATCH:
        return "a date";
    case YEAR_MATCH:
        return "a year";
    default:
        break;
    }
    if (AllOf(part, "0123456789")) {
        return "digits";
    }
    if (AllOf(part, "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ ")) {
        return "symbols";
    }
    return "a few random characters";
}

bool IsUtf8ContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The bits of a run of random characters, counted by character rather than by byte: the
// size of each kind of character in it (ASCII digits, lower case, upper case, symbols,
// and 32 letters for each 128-code-point block of another script) to the power of its
// length.
double CharacterBits(std::string_view part)
{
    bool digits = false;
    bool lower = false;
    bool upper = false;
    bool symbols = false;
    std::array<unsigned, 16> blocks{};
    std::size_t blockCount = 0;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < part.size(); ++i) {
        const auto code = static_cast<unsigned char>(part[i]);
        if (IsUtf8ContinuationByte(part[i])) {
            continue;
        }
        ++characters;
        if (code < 0x80) {
            digits |= std::isdigit(code) != 0;
            lower |= std::islower(code) != 0;
            upper |= std::isupper(code) != 0;
            symbols |= std::isalnum(code) == 0;
            continue;
        }
        // The block from the lead byte and the next: enough to tell scripts apart.
        const auto next = i + 1 < part.size() ? static_cast<unsigned char>(part[i + 1]) : 0u;
        const unsigned block = code < 0xE0 ? (code & 0x1Fu) >> 1
                                           : (code & 0x0Fu) << 5 | (next & 0x3Fu) >> 1 | 0x10000u;
        const auto seen = blocks.begin() + static_cast<std::ptrdiff_t>(blockCount);
        if (std::find(blocks.begin(), seen, block) == seen && blockCount < blocks.size()) {
            blocks[blockCount++] = block;
        }
    }
    const double alphabet = (digits ? 10 : 0) + (lower ? 26 : 0) + (upper ? 26 : 0) +
                            (symbols ? 33 : 0) + 32.0 * static_cast<double>(blockCount);
    return static_cast<double>(characters) * std::log2(std::max(alphabet, 2.0));
}

bool HasNonAscii(std::string_view part)
{
    return std::ranges::any_of(part, [](char byte) { return (byte & 0x80) != 0; });
}

struct MatchListFree
{
    void operator()(ZxcMatch_t* info) const { ZxcvbnFreeInfo(info); }
};

} // namespace

PasswordStrength EstimatePasswordStrength(std::string_view password,
                                          std::span<const char* const> userWords)
{
    // zxcvbn wants a C string: the copy lives in guarded memory like the password.
    const std::optional<GuardedPassword> terminated = GuardedPassword::Copy(password);
    if (!terminated) {
        return {};
    }
    std::vector<const char*> dictionary(userWords.begin(), userWords.end());
    dictionary.push_back(nullptr);
    ZxcMatch_t* first = nullptr;
    double bits = ZxcvbnMatch(terminated->c_str(), dictionary.data(), &first);
    const std::unique_ptr<ZxcMatch_t, MatchListFree> matches(first);

    std::vector<const ZxcMatch_t*> inOrder;
    for (const ZxcMatch_t* match = first; match != nullptr; match = match->Next) {
        inOrder.push_back(match);
    }
    std::ranges::sort(inOrder, {}, &ZxcMatch_t::Begin);
    std::vector<std::string_view> parts;
    const auto add = [&parts](std::string_view description) {
        if (std::ranges::find(parts, description) == parts.end()) {
            parts.push_back(description);
        }
    };
    for (const ZxcMatch_t* match : inOrder) {
        const std::string_view part = password.substr(static_cast<std::size_t>(match->Begin),
                                                      static_cast<std::size_t>(match->Length));
        if ((static_cast<int>(match->Type) & ~MULTIPLE_MATCH) == BRUTE_MATCH && HasNonAscii(part)) {
            bits += std::min(CharacterBits(part), match->Entrpy) - match->Entrpy;
        }
        add(DescribeMatch(match->Type, part));
        if ((static_cast<int>(match->Type) & MULTIPLE_MATCH) != 0) {
            add("a part repeated");
        }
    }
    return {bits, JoinGuessableParts(parts), parts};
}

std::string JoinGuessableParts(std::span<const std::string_view> parts)
{
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i == 1) {
            text += " with ";
        } else if (i > 1) {
            text += i + 1 == parts.size() ? " and " : ", ";
        }
        text += parts[i];
    }
    return text;
}

} // namespace zorvane
