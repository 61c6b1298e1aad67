// SPDX-License-Identifier: MIT
#include "PasswordStrength.h"

#include "GuardedPassword.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>
#include <zxcvbn.h>

namespace zorvane {
namespace {

bool AllOf(std::string_view part, std::string_view characters)
{
    // This is true when every byte of `part` is in `characters`. An empty part also gives true.
    return part.find_first_not_of(characters) == std::string_view::npos;
}

// What a part of the password that zxcvbn recognised is, in a few words.
std::string_view DescribeMatch(ZxcTypeMatch_t type, std::string_view part)
{
    // The MULTIPLE_MATCH bit is cleared so that the base kind selects the wording. The caller
    // reports the repetition separately as "a part repeated".
    switch (static_cast<int>(type) & ~MULTIPLE_MATCH) {
    case DICTIONARY_MATCH:
    case USER_MATCH:
        return "a common word";
    case DICT_LEET_MATCH:
    case USER_LEET_MATCH:
        return "a common word in look-alike spelling";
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
    // Kinds not listed above fall back to describing the characters themselves.
    if (AllOf(part, "0123456789")) {
        return "digits";
    }
    if (AllOf(part, "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ ")) {
        return "symbols";
    }
    return "a few random characters";
}

// "a common word with digits and a year": the first part, then the others.
std::string JoinParts(const std::vector<std::string_view>& parts)
{
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // For example, ["a common word", "digits", "a year"] gives "a common word with digits and
        // a year". Two parts give "X with Y", one part gives itself, and none gives an empty
        // string.
        if (i == 1) {
            text += " with ";
        } else if (i > 1) {
            text += i + 1 == parts.size() ? " and " : ", ";
        }
        text += parts[i];
    }
    return text;
}

struct MatchListFree
{
    void operator()(ZxcMatch_t* info) const { ZxcvbnFreeInfo(info); }
};

} // namespace

PasswordStrength EstimatePasswordStrength(std::string_view password)
{
    // zxcvbn wants a C string: the copy lives in guarded memory like the password.
    const std::optional<GuardedPassword> terminated = GuardedPassword::Copy(password);
    // If the guarded copy cannot be made, the result is the default: 0 bits and no parts.
    if (!terminated) {
        return {};
    }
    ZxcMatch_t* first = nullptr;
    const double bits = ZxcvbnMatch(terminated->c_str(), nullptr, &first);
    // From here on the list is owned, so ZxcvbnFreeInfo runs on every return path.
    const std::unique_ptr<ZxcMatch_t, MatchListFree> matches(first);

    std::vector<const ZxcMatch_t*> inOrder;
    for (const ZxcMatch_t* match = first; match != nullptr; match = match->Next) {
        inOrder.push_back(match);
    }
    // Sorting by Begin lists the descriptions in the order their parts appear in the password.
    std::ranges::sort(inOrder, {}, &ZxcMatch_t::Begin);
    std::vector<std::string_view> parts;
    const auto add = [&parts](std::string_view description) {
        // Repeated descriptions are dropped, so two dictionary words give "a common word" only
        // once, at the first word's place.
        if (std::ranges::find(parts, description) == parts.end()) {
            parts.push_back(description);
        }
    };
    for (const ZxcMatch_t* match : inOrder) {
        // Begin and Length are used as byte positions into `password`, which has the same bytes as
        // the copy that zxcvbn read.
        add(DescribeMatch(match->Type, password.substr(static_cast<std::size_t>(match->Begin),
                                                       static_cast<std::size_t>(match->Length))));
        if ((static_cast<int>(match->Type) & MULTIPLE_MATCH) != 0) {
            add("a part repeated");
        }
    }
    return {bits, JoinParts(parts)};
}

} // namespace zorvane
