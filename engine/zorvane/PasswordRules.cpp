// SPDX-License-Identifier: MIT
#include "engine/zorvane/PasswordRules.h"

#include "engine/password/DocumentedPasswords.h"
#include "engine/password/PasswordForms.h"
#include "engine/password/PasswordStrength.h"
#include "identity/AppInfo.h"

#include <algorithm>
#include <cmath>

namespace zorvane {

namespace {

bool IsUtf8ContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

std::size_t PasswordLength(std::string_view utf8Password)
{
    return static_cast<std::size_t>(std::ranges::count_if(
        utf8Password, [](char byte) { return !IsUtf8ContinuationByte(byte); }));
}

std::string_view PasswordProblem(std::string_view password)
{
    const bool hasControl = std::ranges::any_of(password, [](char byte) {
        const auto code = static_cast<unsigned char>(byte);
        return code < 0x20 || code == 0x7F;
    });
    if (hasControl) {
        return "the password contains a NUL or other control character";
    }
    return {};
}

bool IsValidNewPasswordLength(std::string_view utf8Password, NewPasswordRule rule)
{
    const std::size_t length = PasswordLength(utf8Password);
    const std::size_t least =
        rule == NewPasswordRule::Sealed ? MinSealedPasswordLength : MinOrdinaryPasswordLength;
    return length >= least && length <= MaxNewPasswordLength(rule);
}

std::size_t MaxNewPasswordLength(NewPasswordRule rule)
{
    return rule == NewPasswordRule::Sealed ? MaxSealedPasswordLength : MaxOrdinaryPasswordLength;
}

namespace {

// Adds `text`, its words split at ASCII separators and the whole case folded without
// separators, each of three bytes or more and once.
void AddWithParts(std::vector<std::string>& words, std::string_view text)
{
    const auto add = [&words](std::string_view word) {
        if (word.size() >= 3 && std::ranges::find(words, word) == words.end()) {
            words.emplace_back(word);
        }
    };
    add(text);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const auto byte = i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
        if (i == text.size() || (byte < 0x80 && IsSeparator(byte))) {
            add(text.substr(start, i - start));
            start = i + 1;
        }
    }
    const auto codePoints = GuardedCodePoints::FromUtf8(text);
    const auto plain = codePoints ? FoldedWithoutSeparators(*codePoints) : std::nullopt;
    if (const auto utf8 = plain ? plain->toUtf8() : std::nullopt) {
        add(utf8->text());
    }
}

// The words every check starts from, made once: each form takes guarded memory.
const std::vector<std::string>& PublishedWords()
{
    static const std::vector<std::string> words = [] {
        std::vector<std::string> published;
        AddWithParts(published, appinfo::Name);
        AddWithParts(published, std::string(appinfo::Name) + "-cli");
        for (const std::string_view example : DocumentedPasswords) {
            AddWithParts(published, example);
        }
        return published;
    }();
    return words;
}

} // namespace

std::vector<std::string> GuessersDictionary(const PasswordContext& context)
{
    std::vector<std::string> words = PublishedWords();
    for (const std::string& name : context.fileNames) {
        AddWithParts(words, name);
    }
    return words;
}

namespace {

constexpr std::string_view Unchecked = "impossible to check without protected memory";

std::string Floor(double value)
{
    return std::to_string(static_cast<int>(std::floor(std::max(value, 0.0))));
}

// Whether `plainPassword` (case folded, without separators) holds `other` so folded.
std::optional<bool> Holds(const GuardedCodePoints& plainPassword, const GuardedPassword& other)
{
    const auto codePoints = GuardedCodePoints::FromUtf8(other.text());
    const auto plainOther = codePoints ? FoldedWithoutSeparators(*codePoints) : std::nullopt;
    if (!plainOther) {
        return std::nullopt;
    }
    return plainOther->size() > 0 &&
           !std::ranges::search(plainPassword.view(), plainOther->view()).empty();
}

// The estimate of one form, with what made the form simpler than the password named
// first among the parts.
struct FormStrength
{
    double bits = 0;
    std::string parts;
};

std::optional<FormStrength> EstimateForm(const GuardedCodePoints& form, std::string_view simplified,
                                         std::span<const char* const> dictionary)
{
    const auto utf8 = form.toUtf8();
    if (!utf8) {
        return std::nullopt;
    }
    const PasswordStrength strength = EstimatePasswordStrength(utf8->text(), dictionary);
    if (simplified.empty()) {
        return FormStrength{strength.bits, strength.guessableParts};
    }
    // What is left of a collapsed form is no longer random, whatever zxcvbn makes of it.
    std::vector<std::string_view> parts{simplified};
    for (const std::string_view part : strength.parts) {
        if (part != "a few random characters" && std::ranges::find(parts, part) == parts.end()) {
            parts.push_back(part);
        }
    }
    return FormStrength{strength.bits, JoinGuessableParts(parts)};
}

} // namespace

std::string SealedPasswordWeakness(std::string_view password, const PasswordContext& context)
{
    return CheckSealedPassword(password, context).weakness;
}

SealedPasswordCheck CheckSealedPassword(std::string_view password, const PasswordContext& context)
{
    const auto typed = GuardedCodePoints::FromUtf8(password);
    const auto plain = typed ? FoldedWithoutSeparators(*typed) : std::nullopt;
    const auto unrepeated = plain ? RepeatsCollapsed(*plain) : std::nullopt;
    const auto unrun = unrepeated ? RunsCollapsed(*unrepeated) : std::nullopt;
    if (!unrun) {
        return {std::string(Unchecked)};
    }
    if (context.readablePassword != nullptr) {
        const auto holds = Holds(*plain, *context.readablePassword);
        if (!holds) {
            return {std::string(Unchecked)};
        }
        if (*holds) {
            return {"too easy to guess: it holds the old password, which anyone holding the file "
                    "can read"};
        }
    }

    const std::vector<std::string> words = GuessersDictionary(context);
    std::vector<const char*> dictionary;
    for (const std::string& word : words) {
        dictionary.push_back(word.c_str());
    }
    struct Form
    {
        const GuardedCodePoints* text;
        std::string_view simplified;
    };
    const Form forms[] = {{&*typed, {}},
                          {&*plain, {}},
                          {&*unrepeated, "a part repeated"},
                          {&*unrun, "a sequence such as abc or 123"}};
    // The lowest estimate decides; the first form that falls short, the closest to what
    // was typed, says why.
    SealedPasswordCheck check;
    bool estimated = false;
    const GuardedCodePoints* previous = nullptr;
    for (const Form& form : forms) {
        if (previous != nullptr && *form.text == *previous) {
            continue;
        }
        previous = form.text;
        const auto strength = EstimateForm(*form.text, form.simplified, dictionary);
        if (!strength) {
            return {std::string(Unchecked)};
        }
        if (!estimated || strength->bits < check.lowestBits) {
            check.lowestBits = strength->bits;
            estimated = true;
        }
        if (strength->bits < MinSealedPasswordBits && check.weakness.empty()) {
            std::string why = "too easy to guess";
            if (!strength->parts.empty()) {
                why += ": " + strength->parts;
            }
            check.weakness = why + " (about " + Floor(strength->bits) + " bits; " +
                             Floor(MinSealedPasswordBits) + " are needed)";
        }
    }
    if (!check.weakness.empty()) {
        return check;
    }
    if (const std::size_t distinct = DistinctCharacters(*plain);
        distinct < MinSealedPasswordCharacters) {
        check.weakness = "too easy to guess: only " + std::to_string(distinct) +
                         " different characters (" + std::to_string(MinSealedPasswordCharacters) +
                         " are needed)";
    }
    return check;
}

} // namespace zorvane
