// SPDX-License-Identifier: MIT
#include "engine/zorvane/PasswordRules.h"

#include "engine/password/DocumentedPasswords.h"
#include "engine/password/GuardedCodePoints.h"
#include "engine/password/GuessingData.h"
#include "engine/password/PasswordGuesses.h"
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

// A name or an example as a guesser would try it: case folded, without separators.
std::u32string PlainWord(std::string_view text)
{
    std::u32string word;
    const auto codePoints = GuardedCodePoints::FromUtf8(text);
    if (!codePoints) {
        return word;
    }
    for (const char32_t c : codePoints->view()) {
        if (!IsSeparator(c)) {
            word.push_back(FoldCase(c));
        }
    }
    return word;
}

// Adds `text` whole and each of its words split at separators, each once.
void AddWithParts(std::vector<std::u32string>& words, std::string_view text)
{
    const auto add = [&words](std::string_view part) {
        std::u32string word = PlainWord(part);
        if (word.size() >= 3 && std::ranges::find(words, word) == words.end()) {
            words.push_back(std::move(word));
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
}

// The words every check starts from, made once: the program's name and the passwords
// that our documents and famous articles print.
const std::vector<std::u32string>& PublishedWords()
{
    static const std::vector<std::u32string> words = [] {
        std::vector<std::u32string> published;
        AddWithParts(published, appinfo::Name);
        AddWithParts(published, std::string(appinfo::Name) + "-cli");
        for (const std::string_view example : DocumentedPasswords) {
            AddWithParts(published, example);
        }
        for (const std::string_view example : FamousPasswords) {
            AddWithParts(published, example);
        }
        return published;
    }();
    return words;
}

std::string Floor(double value)
{
    return std::to_string(static_cast<int>(std::floor(std::max(value, 0.0))));
}

std::string GuessableReason(const guessing::GuessEstimate& estimate)
{
    std::vector<std::string_view> parts;
    for (const guessing::PartKind kind : estimate.parts) {
        if (kind != guessing::PartKind::Random) {
            parts.push_back(guessing::DescribePart(kind));
        }
    }
    std::string why = "too easy to guess";
    if (!parts.empty()) {
        why += ": ";
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i == 1) {
                why += " with ";
            } else if (i > 1) {
                why += i + 1 == parts.size() ? " and " : ", ";
            }
            why += parts[i];
        }
    }
    return why + " (about " + Floor(estimate.bits) + " bits; " + Floor(MinSealedPasswordBits) +
           " are needed)";
}

constexpr std::string_view ReadableBlock =
    "the password of the file's ordinary hidden block, which anyone holding the file can read";

// The verdict on `password` against a password anyone holding the file can read.
std::optional<SealedPasswordVerdict> AgainstReadable(const GuardedCodePoints& typed,
                                                     const GuardedPassword& readable)
{
    const auto other = GuardedCodePoints::FromUtf8(readable.text());
    auto plainTyped = GuardedCodePoints::Empty(typed.size());
    auto plainOther = other ? GuardedCodePoints::Empty(other->size()) : std::nullopt;
    if (!plainTyped || !plainOther) {
        return SealedPasswordVerdict{SealedPasswordProblem::Unchecked, 0,
                                     "impossible to check without protected memory"};
    }
    GuardedCodePoints& typedWords = *plainTyped;
    GuardedCodePoints& otherWords = *plainOther;
    for (const char32_t c : typed.view()) {
        if (!IsSeparator(c)) {
            typedWords.append(FoldCase(c));
        }
    }
    for (const char32_t c : other->view()) {
        if (!IsSeparator(c)) {
            otherWords.append(FoldCase(c));
        }
    }
    if (otherWords.size() > 0 &&
        !std::ranges::search(typedWords.view(), otherWords.view()).empty()) {
        return SealedPasswordVerdict{SealedPasswordProblem::ReadablePassword, 0,
                                     "too easy to guess: it holds " + std::string(ReadableBlock)};
    }
    const std::size_t edits =
        EditsBetween(typedWords.view(), otherWords.view(), MostEditsFromReadablePassword);
    if (edits <= MostEditsFromReadablePassword) {
        return SealedPasswordVerdict{SealedPasswordProblem::ReadablePassword, 0,
                                     "too easy to guess: it is " + std::to_string(edits) +
                                         (edits == 1 ? " change" : " changes") + " away from " +
                                         std::string(ReadableBlock)};
    }
    return std::nullopt;
}

} // namespace

std::size_t EditsBetween(std::span<const char32_t> a, std::span<const char32_t> b, std::size_t most)
{
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > most) {
        return most + 1;
    }
    // Three rows of the optimal string alignment distance.
    std::vector<std::size_t> before(b.size() + 1);
    std::vector<std::size_t> previous(b.size() + 1);
    std::vector<std::size_t> current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        previous[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                current[j] = std::min(current[j], before[j - 2] + 1);
            }
        }
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return std::min(previous[b.size()], most + 1);
}

SealedPasswordVerdict AssessNewSealedPassword(std::string_view password,
                                              const PasswordContext& context)
{
    if (const std::string_view problem = PasswordProblem(password); !problem.empty()) {
        return {SealedPasswordProblem::ControlCharacter, 0, std::string(problem)};
    }
    const auto typed = GuardedCodePoints::FromUtf8(password);
    if (!typed) {
        return {SealedPasswordProblem::Unchecked, 0,
                "impossible to check without protected memory"};
    }
    std::string dataProblem;
    const guessing::GuessingData* data = guessing::LoadedGuessingData(&dataProblem);
    if (data == nullptr) {
        return {SealedPasswordProblem::Unchecked, 0, "impossible to check: " + dataProblem};
    }
    std::vector<std::u32string> userWords = PublishedWords();
    for (const std::string& name : context.fileNames) {
        AddWithParts(userWords, name);
    }
    const auto estimate = guessing::EstimateGuesses(*typed, *data, userWords);
    if (!estimate) {
        return {SealedPasswordProblem::Unchecked, 0,
                "impossible to check without protected memory"};
    }
    SealedPasswordVerdict verdict{SealedPasswordProblem::None, estimate->bits, {}};
    if (!IsValidNewPasswordLength(password, NewPasswordRule::Sealed)) {
        verdict.problem = SealedPasswordProblem::Length;
        verdict.reason = "not " + std::to_string(MinSealedPasswordLength) + " to " +
                         std::to_string(MaxSealedPasswordLength) + " characters long";
        return verdict;
    }
    if (context.readablePassword != nullptr) {
        if (auto near = AgainstReadable(*typed, *context.readablePassword)) {
            near->bits = estimate->bits;
            return *near;
        }
    }
    if (estimate->bits < MinSealedPasswordBits) {
        verdict.problem = SealedPasswordProblem::Guessable;
        verdict.reason = GuessableReason(*estimate);
    }
    return verdict;
}

} // namespace zorvane
