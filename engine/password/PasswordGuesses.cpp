// SPDX-License-Identifier: MIT
#include "engine/password/PasswordGuesses.h"

#include "engine/memory/SodiumLibrary.h"
#include "engine/password/PasswordPatterns.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace zorvane::guessing {
namespace {

// A guesser tries a part of one character in some 10 guesses, a longer one in 50 at
// least, however common it is.
double AtLeast(double bits, std::size_t length)
{
    return std::max(bits, std::log2(length == 1 ? 10.0 : 50.0));
}

// A separator that only joins two guessable parts is one of a few a guesser tries.
constexpr double JoinerBits = 1;

// Parts in the order a guesser tries them count up to this many; beyond it the order
// would only add to an estimate that is long past any threshold.
constexpr std::size_t MostParts = 48;

char32_t LookAlike(char32_t c, std::size_t way)
{
    switch (c) {
    case U'4':
    case U'@':
        return U'a';
    case U'8':
        return U'b';
    case U'(':
    case U'{':
    case U'[':
    case U'<':
        return U'c';
    case U'3':
        return U'e';
    case U'6':
    case U'9':
        return U'g';
    case U'1':
    case U'|':
        return way == 0 ? U'i' : U'l';
    case U'!':
        return U'i';
    case U'0':
        return U'o';
    case U'$':
    case U'5':
        return U's';
    case U'7':
    case U'+':
        return U't';
    case U'2':
        return U'z';
    case U'%':
        return U'x';
    default:
        return c;
    }
}

// The password in the forms the models read, all in one block of guarded memory (each
// block costs a few system calls): case folded, with look-alikes read as letters two
// ways, and folded back to front, each as code points and as UTF-8.
class Forms
{
public:
    enum Form : std::size_t
    {
        Folded,
        LookAlike0,
        LookAlike1,
        Reversed,
        Count
    };

    explicit Forms(std::span<const char32_t> typed)
        : m_size(typed.size())
        , m_buffer(Count * m_size * (sizeof(char32_t) + 4) + Count)
    {
        if (!m_buffer.valid()) {
            return;
        }
        for (std::size_t i = 0; i < m_size; ++i) {
            const char32_t folded = FoldCase(typed[i]);
            codePoints(Folded)[i] = folded;
            codePoints(LookAlike0)[i] = LookAlike(folded, 0);
            codePoints(LookAlike1)[i] = LookAlike(folded, 1);
            codePoints(Reversed)[m_size - 1 - i] = folded;
        }
        for (std::size_t form = 0; form < Count; ++form) {
            char* out = utf8Start(form);
            m_offsets[form].push_back(0);
            for (std::size_t i = 0; i < m_size; ++i) {
                out = EncodeUtf8(codePoints(form)[i], out);
                m_offsets[form].push_back(static_cast<std::size_t>(out - utf8Start(form)));
            }
        }
    }

    [[nodiscard]] bool valid() const { return m_buffer.valid(); }
    [[nodiscard]] std::span<const char32_t> view(std::size_t form) const
    {
        return {codePoints(form), m_size};
    }
    [[nodiscard]] std::string_view utf8(std::size_t form) const
    {
        return {utf8Start(form), m_offsets[form].back()};
    }
    [[nodiscard]] std::span<const std::size_t> offsets(std::size_t form) const
    {
        return m_offsets[form];
    }

private:
    // sodium_malloc places a block whose size is a multiple of 4 on a 4-byte boundary;
    // the code points come first.
    [[nodiscard]] char32_t* codePoints(std::size_t form) const
    {
        return reinterpret_cast<char32_t*>(m_buffer.data()) + form * m_size;
    }
    [[nodiscard]] char* utf8Start(std::size_t form) const
    {
        return m_buffer.data() + Count * m_size * sizeof(char32_t) + form * (4 * m_size + 1);
    }

    std::size_t m_size;
    SodiumBuffer m_buffer;
    std::vector<std::size_t> m_offsets[Count];
};

// The cheapest reading of each stretch of the password, by dynamic programming over its
// characters: a state is how many parts came so far and what the last one was, since a
// joiner may only stand between two guessable parts and a run of random characters is
// one part however long.
class Reader
{
public:
    Reader(std::span<const char32_t> typed, std::vector<Match> matches)
        : m_typed(typed)
        , m_matches(std::move(matches))
        , m_startingAt(typed.size())
    {
        for (std::size_t i = 0; i < m_matches.size(); ++i) {
            m_startingAt[m_matches[i].begin].push_back(i);
        }
        m_matchBits.assign(m_matches.size(), -1);
    }

    // The bits of the stretch from `begin` to `end`, and the kinds of its parts in order.
    double read(std::size_t begin, std::size_t end, std::vector<PartKind>* parts = nullptr);

private:
    enum State : std::uint8_t
    {
        AfterPart,
        InRandom,
        AfterJoiner,
        States
    };
    struct Cell
    {
        double bits = std::numeric_limits<double>::infinity();
        std::uint32_t from = 0;  // position, parts and state packed, for the way back
        std::int32_t match = -1; // -1 a random character, -2 a joiner, -3 a modifier
    };

    double matchBits(std::size_t index);

    std::span<const char32_t> m_typed;
    std::vector<Match> m_matches;
    std::vector<std::vector<std::size_t>> m_startingAt;
    std::vector<double> m_matchBits;
    std::map<std::pair<std::size_t, std::size_t>, double> m_read;
};

double Reader::matchBits(std::size_t index)
{
    if (m_matchBits[index] >= 0) {
        return m_matchBits[index];
    }
    const Match& match = m_matches[index];
    double bits = match.bits;
    if (match.unitEnd > match.unitBegin) {
        bits += read(match.unitBegin, match.unitEnd);
    }
    m_matchBits[index] = AtLeast(bits, match.end - match.begin);
    return m_matchBits[index];
}

double Reader::read(std::size_t begin, std::size_t end, std::vector<PartKind>* parts)
{
    if (parts == nullptr) {
        if (const auto known = m_read.find({begin, end}); known != m_read.end()) {
            return known->second;
        }
    }
    const std::size_t length = end - begin;
    const std::size_t most = std::min(length, MostParts);
    const std::size_t rows = most + 1;
    std::vector<Cell> cells((length + 1) * rows * States);
    const auto at = [&](std::size_t position, std::size_t count, std::size_t state) -> Cell& {
        return cells[((position - begin) * rows + count) * States + state];
    };
    const auto pack = [&](std::size_t position, std::size_t count, std::size_t state) {
        return static_cast<std::uint32_t>(((position - begin) * rows + count) * States + state);
    };
    const auto relax = [&](std::size_t position, std::size_t count, std::size_t state, double bits,
                           std::uint32_t from, std::int32_t match) {
        Cell& cell = at(position, std::min(count, most), state);
        if (bits < cell.bits) {
            cell = {bits, from, match};
        }
    };
    at(begin, 0, AfterPart).bits = 0;
    for (std::size_t position = begin; position < end; ++position) {
        const char32_t c = m_typed[position];
        for (std::size_t count = 0; count <= most; ++count) {
            for (std::size_t state = 0; state < States; ++state) {
                const Cell& cell = at(position, count, state);
                if (!std::isfinite(cell.bits)) {
                    continue;
                }
                const std::uint32_t from = pack(position, count, state);
                if (IsModifierOnly(c)) {
                    relax(position + 1, count, state, cell.bits, from, -3);
                    continue;
                }
                if (state != AfterJoiner) {
                    relax(position + 1, state == InRandom ? count : count + 1, InRandom,
                          cell.bits + RandomCharacterBits(c), from, -1);
                }
                if (state == AfterPart && count > 0 && IsSeparator(c)) {
                    relax(position + 1, count, AfterJoiner, cell.bits + JoinerBits, from, -2);
                }
                for (const std::size_t index : m_startingAt[position]) {
                    if (m_matches[index].end <= end) {
                        relax(m_matches[index].end, count + 1, AfterPart,
                              cell.bits + matchBits(index), from, static_cast<std::int32_t>(index));
                    }
                }
            }
        }
    }
    // The order of the parts is one more thing to guess: their count's factorial.
    double best = std::numeric_limits<double>::infinity();
    std::uint32_t bestCell = 0;
    double orderBits = 0;
    for (std::size_t count = 0; count <= most; ++count) {
        orderBits += count > 1 ? std::log2(static_cast<double>(count)) : 0;
        for (const std::size_t state : {AfterPart, InRandom}) {
            const double bits = at(end, count, state).bits + orderBits;
            if (bits < best) {
                best = bits;
                bestCell = pack(end, count, state);
            }
        }
    }
    if (parts != nullptr && length > 0) {
        std::vector<PartKind> backwards;
        for (std::uint32_t index = bestCell; index / States / rows != 0;) {
            const Cell& cell = cells[index];
            if (cell.match >= 0) {
                backwards.push_back(m_matches[static_cast<std::size_t>(cell.match)].kind);
            } else if (cell.match == -1) {
                backwards.push_back(PartKind::Random);
            }
            index = cell.from;
        }
        for (auto kind = backwards.rbegin(); kind != backwards.rend(); ++kind) {
            if (std::ranges::find(*parts, *kind) == parts->end()) {
                parts->push_back(*kind);
            }
        }
    }
    m_read[{begin, end}] = best;
    return best;
}

} // namespace

std::optional<GuessEstimate> EstimateGuesses(const GuardedCodePoints& password,
                                             const GuessingData& data,
                                             std::span<const std::u32string> userWords)
{
    if (!RequireSodium()) {
        return std::nullopt;
    }
    const Forms forms(password.view());
    if (!forms.valid()) {
        return std::nullopt;
    }
    PasswordText text{password.view(),
                      forms.view(Forms::Folded),
                      forms.utf8(Forms::Folded),
                      forms.offsets(Forms::Folded),
                      {forms.view(Forms::LookAlike0), forms.view(Forms::LookAlike1)},
                      {forms.utf8(Forms::LookAlike0), forms.utf8(Forms::LookAlike1)},
                      {forms.offsets(Forms::LookAlike0), forms.offsets(Forms::LookAlike1)},
                      forms.utf8(Forms::Reversed),
                      forms.offsets(Forms::Reversed)};
    std::vector<Match> matches;
    FindWords(text, data.words, matches);
    FindUserWords(text, userWords, matches);
    FindScriptWords(text, matches);
    FindKeyboardWalks(text, data.keyboards, matches);
    FindSequences(text, matches);
    FindRepeats(text, data.keyboards, matches);
    FindDates(text, matches);
    FindPhoneNumbers(text, matches);
    FindEmoji(text, matches);

    Reader reader(password.view(), std::move(matches));
    GuessEstimate estimate;
    estimate.bits = reader.read(0, password.size(), &estimate.parts);
    return estimate;
}

std::string_view DescribePart(PartKind kind)
{
    switch (kind) {
    case PartKind::CommonPassword:
        return "a common password";
    case PartKind::Word:
        return "a common word";
    case PartKind::Name:
        return "a name";
    case PartKind::PassphraseWord:
        return "a word of a passphrase list";
    case PartKind::Published:
        return "a name or example that guessers try first";
    case PartKind::ScriptWord:
        return "a word";
    case PartKind::Keyboard:
        return "a keyboard pattern";
    case PartKind::Repeat:
        return "a part repeated";
    case PartKind::ShiftedRepeat:
        return "a part repeated one key over";
    case PartKind::Counter:
        return "a part repeated with a counter";
    case PartKind::Sequence:
        return "a sequence such as abc or 123";
    case PartKind::Date:
        return "a date";
    case PartKind::Year:
        return "a year";
    case PartKind::Phone:
        return "a phone number";
    case PartKind::Emoji:
        return "popular emoji";
    case PartKind::Random:
        break;
    }
    return "a few random characters";
}

} // namespace zorvane::guessing
