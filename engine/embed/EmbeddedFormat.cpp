// SPDX-License-Identifier: MIT
#include "engine/embed/EmbeddedFormat.h"

#include "engine/embed/KeyedShuffle.h"
#include "engine/embed/SyndromeTrellis.h"
#include "engine/format/SealedEnvelope.h"
#include "engine/memory/SecretKey.h"
#include "engine/password/PasswordKey.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <sodium.h>

namespace zorvane::embed {
namespace {

constexpr char KdfContext[crypto_kdf_CONTEXTBYTES + 1] = "zrvembed";
constexpr std::uint64_t OrderSubkey = 1;
constexpr std::uint64_t StreamSubkey = 2;
constexpr std::string_view PublicSeedText = "zorvane embedded salt order";
constexpr float Wet = std::numeric_limits<float>::infinity();

static_assert(SaltBytes == PasswordSaltSize);
static_assert(StreamTagBytes == crypto_aead_xchacha20poly1305_ietf_ABYTES);

const char* NothingFound = "no hidden information, or the password is wrong";

// The order everyone knows: it places the salt.
std::vector<std::uint32_t> PublicOrder(std::size_t samples)
{
    std::array<unsigned char, ShuffleSeedSize> seed{};
    crypto_generichash(seed.data(), seed.size(),
                       reinterpret_cast<const unsigned char*>(PublicSeedText.data()),
                       PublicSeedText.size(), nullptr, 0);
    std::vector<std::uint32_t> order(samples);
    std::iota(order.begin(), order.end(), 0U);
    KeyedShuffle(order, seed);
    return order;
}

struct StreamKeys
{
    SecretKey orderSeed;
    SecretKey streamKey;
};

Result<StreamKeys> DeriveStreamKeys(std::string_view password,
                                    std::span<const unsigned char, SaltBytes> salt,
                                    const SealingLimits& limits)
{
    auto key = DerivePasswordKey(password, salt, limits);
    if (!key) {
        return std::unexpected(key.error());
    }
    StreamKeys keys;
    crypto_kdf_derive_from_key(keys.orderSeed.data(), SecretKey::Size, OrderSubkey, KdfContext,
                               key->data());
    crypto_kdf_derive_from_key(keys.streamKey.data(), SecretKey::Size, StreamSubkey, KdfContext,
                               key->data());
    return keys;
}

std::uint8_t Parity(std::int32_t value)
{
    return static_cast<std::uint8_t>(value & 1);
}

// The bits of `bytes`, lowest first.
std::vector<std::uint8_t> BitsOf(std::span<const unsigned char> bytes)
{
    std::vector<std::uint8_t> bits(bytes.size() * 8);
    for (std::size_t i = 0; i < bits.size(); ++i) {
        bits[i] = static_cast<std::uint8_t>((bytes[i / 8] >> (i % 8)) & 1U);
    }
    return bits;
}

// Randomness of one embedding: the system's, or a test's fixed key stream.
class ChoiceSource
{
public:
    explicit ChoiceSource(const FixedRandomSeed* fixed)
    {
        if (fixed) {
            m_stream = std::make_unique<KeyStream>(*fixed);
        }
    }

    void fill(std::span<unsigned char> bytes)
    {
        if (m_stream) {
            m_stream->fill(bytes);
        } else {
            randombytes_buf(bytes.data(), bytes.size());
        }
    }

    bool coin()
    {
        if (m_bitsLeft == 0) {
            std::array<unsigned char, 8> bytes{};
            fill(bytes);
            m_bits = 0;
            for (std::size_t i = 0; i < 8; ++i) {
                m_bits |= std::uint64_t{bytes[i]} << (8 * i);
            }
            m_bitsLeft = 64;
        }
        const bool bit = (m_bits & 1U) != 0;
        m_bits >>= 1;
        --m_bitsLeft;
        return bit;
    }

private:
    std::unique_ptr<KeyStream> m_stream;
    std::uint64_t m_bits = 0;
    unsigned m_bitsLeft = 0;
};

// Embeds `message` in the samples `order` names, segment by segment, each sample whose
// parity must change moved by one in a direction it allows.
Status EmbedBits(SampleCarrier& carrier, std::span<const std::uint32_t> order,
                 std::span<const float> costs, std::span<const std::uint8_t> message,
                 unsigned width, ChoiceSource& choices)
{
    std::vector<std::int32_t>& values = carrier.values();
    const SampleRange& range = carrier.range();
    std::vector<std::uint8_t> cover;
    std::vector<float> segmentCosts;
    for (std::size_t first = 0; first < message.size(); first += SegmentBits) {
        const std::size_t bits = std::min(SegmentBits, message.size() - first);
        const std::size_t firstColumn = first * width;
        cover.resize(bits * width);
        segmentCosts.resize(bits * width);
        for (std::size_t c = 0; c < cover.size(); ++c) {
            const std::uint32_t sample = order[firstColumn + c];
            cover[c] = Parity(values[sample]);
            segmentCosts[c] = costs[sample];
        }
        const auto stego = EmbedSegment(cover, segmentCosts, message.subspan(first, bits), width);
        if (!stego) {
            return std::unexpected(EngineError{ErrorKind::Refused,
                                               {},
                                               "too many of the carrier's samples cannot change",
                                               "Cannot embed in"});
        }
        for (std::size_t c = 0; c < cover.size(); ++c) {
            if ((*stego)[c] == cover[c]) {
                continue;
            }
            const std::uint32_t sample = order[firstColumn + c];
            const std::int32_t value = values[sample];
            const bool up = range.allows(value + 1) && carrier.allowsStep(sample, +1);
            const bool down = range.allows(value - 1) && carrier.allowsStep(sample, -1);
            values[sample] = value + ((up && (!down || choices.coin())) ? 1 : -1);
        }
    }
    return {};
}

// The parities of the samples `order` names, in that order.
std::vector<std::uint8_t> ParitiesInOrder(const std::vector<std::int32_t>& values,
                                          std::span<const std::uint32_t> order)
{
    std::vector<std::uint8_t> parities(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        parities[i] = Parity(values[order[i]]);
    }
    return parities;
}

// The first `count` message bits that `parities` carry at `width`, segment by segment.
std::vector<std::uint8_t> ExtractBits(std::span<const std::uint8_t> parities, std::size_t count,
                                      unsigned width)
{
    std::vector<std::uint8_t> message;
    message.reserve(count);
    for (std::size_t first = 0; first < count; first += SegmentBits) {
        const std::size_t bits = std::min(SegmentBits, count - first);
        const auto part = ExtractSegment(parities.subspan(first * width, bits * width), width);
        message.insert(message.end(), part.begin(), part.end());
    }
    return message;
}

std::vector<unsigned char> BytesOf(std::span<const std::uint8_t> bits)
{
    std::vector<unsigned char> bytes(bits.size() / 8);
    for (std::size_t i = 0; i < bytes.size() * 8; ++i) {
        bytes[i / 8] = static_cast<unsigned char>(bytes[i / 8] | (bits[i] << (i % 8)));
    }
    return bytes;
}

EngineError OutOfMemory()
{
    return EngineError{ErrorKind::Refused, {}, "not enough memory for the secret"};
}

// The secret and its name from an opened stream; nothing when its fields do not fit.
std::optional<EmbeddedSecretBytes> ParseStream(const SodiumBuffer& plain, unsigned width)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(plain.data());
    std::uint64_t size = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        size |= std::uint64_t{bytes[i]} << (8 * i);
    }
    const std::size_t nameLength = bytes[8];
    const std::size_t room = plain.size() - StreamHeaderBytes;
    if (nameLength > room || size > room - nameLength) {
        return std::nullopt;
    }
    EmbeddedSecretBytes found{std::string(plain.data() + StreamHeaderBytes, nameLength),
                              SodiumBuffer(static_cast<std::size_t>(size)), width};
    if (!SealedNameProblem(found.name).empty() || (size > 0 && !found.secret.valid())) {
        return std::nullopt;
    }
    std::copy_n(plain.data() + StreamHeaderBytes + nameLength, size, found.secret.data());
    return found;
}

} // namespace

std::optional<unsigned> CodeWidthFor(double bitsPerSample)
{
    if (!(bitsPerSample >= 1.0 / WidestCode && bitsPerSample <= 1.0 / NarrowestCode)) {
        return std::nullopt;
    }
    // A little slack, so that 0.2 gives width 5 despite rounding.
    return static_cast<unsigned>(std::ceil(1.0 / bitsPerSample - 1e-9));
}

namespace {

// One embedding's work in its order: costs, the salt at its public places, then a
// stream in the order a seed gives the other samples.
class Placement
{
public:
    Placement(SampleCarrier& carrier, ChoiceSource choices)
        : m_carrier(carrier)
        , m_choices(std::move(choices))
        , m_costs(carrier.changeCosts())
        , m_order(PublicOrder(carrier.values().size()))
    {
        const std::vector<std::int32_t>& values = carrier.values();
        const SampleRange& range = carrier.range();
        for (std::size_t i = 0; i < values.size(); ++i) {
            const bool up = range.allows(values[i] + 1) && carrier.allowsStep(i, +1);
            const bool down = range.allows(values[i] - 1) && carrier.allowsStep(i, -1);
            if (!up && !down) {
                m_costs[i] = Wet;
            }
        }
    }

    [[nodiscard]] ChoiceSource& choices() { return m_choices; }

    [[nodiscard]] Status placeSalt(std::span<const unsigned char, SaltBytes> salt)
    {
        return EmbedBits(m_carrier, std::span(m_order).first(SaltSamples), m_costs, BitsOf(salt),
                         DefaultCodeWidth, m_choices);
    }

    [[nodiscard]] Status placeStream(std::span<const unsigned char, ShuffleSeedSize> orderSeed,
                                     std::span<const unsigned char> stream, unsigned width)
    {
        const std::span<std::uint32_t> payloadOrder = std::span(m_order).subspan(SaltSamples);
        KeyedShuffle(payloadOrder, orderSeed);
        return EmbedBits(m_carrier, payloadOrder, m_costs, BitsOf(stream), width, m_choices);
    }

private:
    SampleCarrier& m_carrier;
    ChoiceSource m_choices;
    std::vector<float> m_costs;
    std::vector<std::uint32_t> m_order;
};

} // namespace

Status EmbedSealedSecret(SampleCarrier& carrier, std::string_view name,
                         std::span<const char> secret, std::string_view password, unsigned width,
                         const SealingLimits& limits, const FixedRandomSeed* fixed)
{
    const std::size_t samples = carrier.values().size();
    const std::size_t streamBytes = StreamBytes(samples, width);
    if (name.size() + secret.size() > SecretCapacity(samples, width)) {
        return std::unexpected(EngineError{
            ErrorKind::Refused, {}, "the secret does not fit in the carrier", "Cannot embed in"});
    }
    ChoiceSource choices(fixed);
    std::array<unsigned char, SaltBytes> salt{};
    choices.fill(salt);
    // Argon2id's memory is given back before the costs and the order take theirs.
    auto keys = DeriveStreamKeys(password, salt, limits);
    if (!keys) {
        return std::unexpected(keys.error());
    }
    Placement placement(carrier, std::move(choices));
    if (auto placed = placement.placeSalt(salt); !placed) {
        return placed;
    }

    SodiumBuffer plain(streamBytes - StreamTagBytes);
    if (!plain.valid()) {
        return std::unexpected(OutOfMemory());
    }
    auto* fields = reinterpret_cast<unsigned char*>(plain.data());
    for (std::size_t i = 0; i < 8; ++i) {
        fields[i] = static_cast<unsigned char>((std::uint64_t{secret.size()} >> (8 * i)) & 0xFF);
    }
    fields[8] = static_cast<unsigned char>(name.size());
    std::ranges::copy(name, plain.data() + StreamHeaderBytes);
    std::ranges::copy(secret, plain.data() + StreamHeaderBytes + name.size());
    const std::size_t used = StreamHeaderBytes + name.size() + secret.size();
    placement.choices().fill(std::span(fields + used, plain.size() - used));

    std::vector<unsigned char> stream(streamBytes);
    const std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES> nonce{};
    crypto_aead_xchacha20poly1305_ietf_encrypt(stream.data(), nullptr, fields, plain.size(),
                                               nullptr, 0, nullptr, nonce.data(),
                                               keys->streamKey.data());
    return placement.placeStream(keys->orderSeed.bytes(), stream, width);
}

Status EraseEmbeddedSecret(SampleCarrier& carrier, unsigned width)
{
    Placement placement(carrier, ChoiceSource(nullptr));
    std::array<unsigned char, SaltBytes> salt{};
    std::array<unsigned char, ShuffleSeedSize> orderSeed{};
    std::vector<unsigned char> stream(StreamBytes(carrier.values().size(), width));
    placement.choices().fill(salt);
    placement.choices().fill(orderSeed);
    placement.choices().fill(stream);
    if (auto placed = placement.placeSalt(salt); !placed) {
        return placed;
    }
    return placement.placeStream(orderSeed, stream, width);
}

Result<EmbeddedSecretBytes> ExtractSealedSecret(const SampleCarrier& carrier,
                                                std::string_view password,
                                                const SealingLimits& limits)
{
    const std::vector<std::int32_t>& values = carrier.values();
    const std::size_t samples = values.size();
    const EngineError notFound{ErrorKind::NotFound, {}, NothingFound};
    if (SecretCapacity(samples, WidestCode) == 0) {
        return std::unexpected(notFound);
    }
    std::vector<std::uint32_t> order = PublicOrder(samples);
    const auto saltBytes =
        BytesOf(ExtractBits(ParitiesInOrder(values, std::span(order).first(SaltSamples)),
                            SaltBytes * 8, DefaultCodeWidth));
    auto keys =
        DeriveStreamKeys(password, std::span<const unsigned char, SaltBytes>(saltBytes), limits);
    if (!keys) {
        return std::unexpected(keys.error());
    }
    const std::span<std::uint32_t> payloadOrder = std::span(order).subspan(SaltSamples);
    KeyedShuffle(payloadOrder, keys->orderSeed.bytes());
    // Gathered once: each width below then reads them in order.
    const std::vector<std::uint8_t> parities = ParitiesInOrder(values, payloadOrder);
    order = {};

    std::array<unsigned, WidestCode - NarrowestCode + 1> widths{};
    widths[0] = DefaultCodeWidth;
    std::size_t next = 1;
    for (unsigned width = NarrowestCode; width <= WidestCode; ++width) {
        if (width != DefaultCodeWidth) {
            widths[next++] = width;
        }
    }
    const std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES> nonce{};
    for (const unsigned width : widths) {
        const std::size_t streamBytes = StreamBytes(samples, width);
        if (streamBytes <= StreamOverhead) {
            continue;
        }
        const auto stream = BytesOf(ExtractBits(parities, streamBytes * 8, width));
        SodiumBuffer plain(streamBytes - StreamTagBytes);
        if (!plain.valid()) {
            return std::unexpected(OutOfMemory());
        }
        if (crypto_aead_xchacha20poly1305_ietf_decrypt(
                reinterpret_cast<unsigned char*>(plain.data()), nullptr, nullptr, stream.data(),
                stream.size(), nullptr, 0, nonce.data(), keys->streamKey.data()) != 0) {
            continue;
        }
        if (auto found = ParseStream(plain, width)) {
            return std::move(*found);
        }
        return std::unexpected(
            EngineError{ErrorKind::Damaged, {}, "the embedded secret's fields do not fit"});
    }
    return std::unexpected(notFound);
}

} // namespace zorvane::embed
