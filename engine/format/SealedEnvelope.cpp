// SPDX-License-Identifier: MIT
#include "engine/format/SealedEnvelope.h"

#include "engine/format/SealedEnvelopeStream.h"
#include "engine/format/SecretBytesWriter.h"
#include "engine/format/SecretNameRules.h"
#include "engine/memory/SodiumLibrary.h"
#include "engine/work/OverlappedPipeline.h"
#include "engine/zorvane/PasswordRules.h"
#include "engine/zorvane/SodiumBuffer.h"

#include <algorithm>
#include <sodium.h>
#include <vector>

namespace zorvane {

namespace {

using namespace sealed;

static_assert(SaltSize == crypto_pwhash_argon2id_SALTBYTES);
static_assert(WrapNonceSize == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
static_assert(WrapTagSize == crypto_aead_xchacha20poly1305_ietf_ABYTES);
static_assert(FileKeySize == crypto_secretstream_xchacha20poly1305_KEYBYTES);
static_assert(FileKeySize == SecretKey::Size);
static_assert(StreamHeaderSize == crypto_secretstream_xchacha20poly1305_HEADERBYTES);
static_assert(ChunkOverhead == crypto_secretstream_xchacha20poly1305_ABYTES);
static_assert(DefaultSealingLimits.opsLimit == crypto_pwhash_argon2id_OPSLIMIT_MODERATE);
static_assert(DefaultSealingLimits.memLimit == crypto_pwhash_argon2id_MEMLIMIT_MODERATE);
static_assert(LowestSealingLimits.opsLimit == crypto_pwhash_argon2id_OPSLIMIT_MIN);
static_assert(LowestSealingLimits.memLimit == crypto_pwhash_argon2id_MEMLIMIT_MIN);

constexpr std::string_view WrongPassword = "no hidden information, or the password is wrong";

constexpr std::string_view NewerOrDamaged = "made by a newer version, or damaged";

enum class ChunkProblem
{
    None,
    Forged,     // fails authentication
    OutOfOrder, // authentic, but the final tag stands elsewhere
};

// Decrypts the chunks of `block` from `cipher` into `plain`, checking that the final
// tag is on the last chunk and nowhere else.
ChunkProblem DecryptBlock(StreamState& state, const StreamShape& shape, std::uint64_t block,
                          const char* cipher, char* plain, const FirstChunkData& firstAdditional)
{
    for (std::uint64_t chunk = shape.firstChunk(block); chunk < shape.endChunk(block); ++chunk) {
        const std::size_t count = shape.chunkPlainSize(chunk);
        const bool first = chunk == 0;
        const bool last = chunk + 1 == shape.chunks();
        unsigned char tag = 0;
        if (crypto_secretstream_xchacha20poly1305_pull(&state, Bytes(plain), nullptr, &tag,
                                                       Bytes(cipher), count + ChunkOverhead,
                                                       first ? firstAdditional.data() : nullptr,
                                                       first ? firstAdditional.size() : 0) != 0) {
            return ChunkProblem::Forged;
        }
        const unsigned char expectedTag = last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                                               : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE;
        if (tag != expectedTag) {
            return ChunkProblem::OutOfOrder;
        }
        plain += count;
        cipher += count + ChunkOverhead;
    }
    return ChunkProblem::None;
}

// Why a block with `problem` is refused.
std::string ChunkProblemReason(ChunkProblem problem)
{
    return problem == ChunkProblem::OutOfOrder ? "the sealed secret's chunks are out of order"
                                               : "the sealed secret fails its integrity check";
}

Status OutOfMemory()
{
    return std::unexpected(
        EngineError{ErrorKind::Refused, {}, "not enough memory for the stream's buffers"});
}

} // namespace

std::string_view SealedNameProblem(std::string_view name)
{
    if (const auto problem = SecretNameProblem(name); !problem.empty()) {
        return problem;
    }
    if (name.size() > LongestSealedName) {
        return "the name is longer than 254 bytes";
    }
    return {};
}

Result<UnlockedEnvelope> UnlockedEnvelope::Unlock(const PosixFile& source, std::uint64_t offset,
                                                  std::uint64_t length, std::string_view password,
                                                  const BlockTransform& outerTransform)
{
    auto envelope = UnwrapKey(source, offset, length, password, outerTransform);
    if (!envelope) {
        return envelope;
    }
    if (auto read = envelope->readMetadata(source); !read) {
        return std::unexpected(read.error());
    }
    return envelope;
}

Result<UnlockedEnvelope> UnlockedEnvelope::UnwrapKey(const PosixFile& source, std::uint64_t offset,
                                                     std::uint64_t length,
                                                     std::string_view password,
                                                     const BlockTransform& outerTransform,
                                                     const std::function<void()>& beforeDerivation)
{
    if (auto ready = RequireSodium(); !ready) {
        return std::unexpected(ready.error());
    }
    UnlockedEnvelope envelope(source.displayPath(), offset, length, outerTransform);
    if (length < HeaderSize + MetadataSize + ChunkOverhead) {
        return std::unexpected(envelope.damaged("the sealed envelope is too short"));
    }
    SealedHeaderBytes& header = envelope.m_header;
    if (auto read = envelope.readEnvelope(source, 0, header); !read) {
        return std::unexpected(read.error());
    }
    if (!std::ranges::equal(Magic, std::span(header).first(Magic.size()))) {
        return std::unexpected(envelope.damaged("the sealed envelope lacks its magic"));
    }
    const std::uint8_t version = envelope.version();
    if (version != FirstVersion && version != Version) {
        return std::unexpected(envelope.damaged("the sealed envelope has the unknown version " +
                                                std::to_string(version) + ", " +
                                                std::string(NewerOrDamaged)));
    }
    // Checked before Argon2id runs: a forged header must not make the reader pay.
    if (!WithinRange(LimitsOf(header))) {
        return std::unexpected(
            envelope.damaged("the sealed envelope asks for password hashing limits out of range, " +
                             std::string(NewerOrDamaged)));
    }

    if (PasswordLength(password) < ShortestPassword) {
        return std::unexpected(
            EngineError{ErrorKind::NotFound, source.displayPath(), std::string(WrongPassword)});
    }
    if (beforeDerivation) {
        beforeDerivation();
    }
    auto wrappingKey = DeriveWrappingKey(password, header);
    if (!wrappingKey) {
        auto error = wrappingKey.error();
        error.path = source.displayPath();
        return std::unexpected(std::move(error));
    }
    const auto wrapAdditional = WrapAdditionalData(header);
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            envelope.m_fileKey.data(), nullptr, nullptr, Bytes(header.data() + WrappedKeyOffset),
            WrappedKeySize, wrapAdditional.data(), wrapAdditional.size(),
            Bytes(header.data() + WrapNonceOffset), wrappingKey->data()) != 0) {
        return std::unexpected(
            EngineError{ErrorKind::NotFound, source.displayPath(), std::string(WrongPassword)});
    }
    return envelope;
}

Status UnlockedEnvelope::readMetadata(const PosixFile& source)
{
    // The first chunk is full unless it is also the last one.
    const std::uint64_t streamBytes = m_length - HeaderSize;
    const std::size_t firstCipherSize =
        static_cast<std::size_t>(std::min<std::uint64_t>(streamBytes, SealedChunkSize));
    std::vector<char> cipher(firstCipherSize);
    if (auto read = readEnvelope(source, HeaderSize, cipher); !read) {
        return read;
    }
    GuardedStreamState guardedState;
    StreamState& state = guardedState.get();
    SodiumBuffer plain(firstCipherSize - ChunkOverhead);
    if (!plain.valid()) {
        return OutOfMemory();
    }
    const auto firstAdditional = FirstChunkAdditionalData(m_header);
    unsigned char tag = 0;
    if (crypto_secretstream_xchacha20poly1305_init_pull(
            &state, Bytes(m_header.data() + StreamHeaderOffset), m_fileKey.data()) != 0 ||
        crypto_secretstream_xchacha20poly1305_pull(
            &state, Bytes(plain.data()), nullptr, &tag, Bytes(cipher.data()), cipher.size(),
            firstAdditional.data(), firstAdditional.size()) != 0) {
        return std::unexpected(damaged("the sealed secret fails its integrity check"));
    }

    m_secretSize = GetLittleEndian(plain.data());
    const auto nameLength = static_cast<std::uint8_t>(plain.data()[8]);
    m_secretName.assign(plain.data() + 9, nameLength);
    // Version 1 took names of up to 255 bytes; later versions never write more than 254.
    if (const auto problem = version() == FirstVersion ? SecretNameProblem(m_secretName)
                                                       : SealedNameProblem(m_secretName);
        !problem.empty()) {
        return std::unexpected(damaged("stored " + std::string(problem)));
    }
    if (m_secretSize > m_length || EnvelopeSize(m_secretSize, version()) != m_length) {
        return std::unexpected(damaged("the sealed secret's size does not match its envelope"));
    }
    return {};
}

std::uint8_t UnlockedEnvelope::version() const
{
    return static_cast<std::uint8_t>(m_header[VersionOffset]);
}

SealingLimits UnlockedEnvelope::limits() const
{
    return LimitsOf(m_header);
}

Status UnlockedEnvelope::decryptStream(
    const PosixFile& source,
    const std::function<Status(std::span<const char> plain, std::uint64_t position)>& consume,
    OperationContext& operation) const
{
    GuardedStreamState guardedState;
    StreamState& state = guardedState.get();
    if (crypto_secretstream_xchacha20poly1305_init_pull(
            &state, Bytes(m_header.data() + StreamHeaderOffset), m_fileKey.data()) != 0) {
        return std::unexpected(damaged("the sealed secret fails its integrity check"));
    }
    const StreamShape shape{StreamPlainSize(m_secretSize, version())};
    const FirstChunkData firstAdditional = FirstChunkAdditionalData(m_header);
    PipelineSteps steps;
    steps.read = [&](PipelineBlock& block) -> Status {
        block.inputSize = shape.cipherBytes(block.index);
        return readEnvelope(source, shape.cipherStart(block.index),
                            block.input.first(block.inputSize));
    };
    steps.transform = [&](PipelineBlock& block) -> Status {
        if (const ChunkProblem problem = DecryptBlock(state, shape, block.index, block.input.data(),
                                                      block.output.data(), firstAdditional);
            problem != ChunkProblem::None) {
            return std::unexpected(damaged(ChunkProblemReason(problem)));
        }
        block.outputSize = shape.plainBytes(block.index);
        return {};
    };
    if (consume) {
        steps.write = [&](PipelineBlock& block) {
            return consume(block.output.first(block.outputSize), shape.plainStart(block.index));
        };
    }
    return RunOverlappedPipeline(shape.blocks(), BlockBufferSize, steps, operation);
}

Status UnlockedEnvelope::writeSecret(const PosixFile& source, PosixFile& output,
                                     OperationContext& operation) const
{
    return decryptStream(source, SecretBytesWriter(output, m_secretSize, operation), operation);
}

Status UnlockedEnvelope::verify(const PosixFile& source, OperationContext& operation) const
{
    return decryptStream(source, {}, operation);
}

Result<UnlockedEnvelope::PlainReader> UnlockedEnvelope::plainReader(const PosixFile& source) const
{
    SodiumBuffer state(sizeof(StreamState));
    if (!state.valid()) {
        return std::unexpected(OutOfMemory().error());
    }
    if (crypto_secretstream_xchacha20poly1305_init_pull(
            reinterpret_cast<StreamState*>(state.data()),
            Bytes(m_header.data() + StreamHeaderOffset), m_fileKey.data()) != 0) {
        return std::unexpected(damaged("the sealed secret fails its integrity check"));
    }
    return PlainReader(*this, source, std::move(state));
}

Status UnlockedEnvelope::PlainReader::next(std::span<char> plain)
{
    const UnlockedEnvelope& envelope = *m_envelope;
    const StreamShape shape{StreamPlainSize(envelope.m_secretSize, envelope.version())};
    const FirstChunkData firstAdditional = FirstChunkAdditionalData(envelope.m_header);
    auto& state = *reinterpret_cast<StreamState*>(m_state.data());
    const std::uint64_t start = m_position;
    const std::uint64_t end = start + plain.size();
    std::fill(plain.begin(), plain.end(), '\0');
    // An empty final chunk starts where the stream ends: it is read with the bytes
    // before it, so that its final tag is checked too.
    while (m_nextChunk < shape.chunks() && m_nextChunk * ChunkSize <= end &&
           (m_nextChunk * ChunkSize < end || m_nextChunk * ChunkSize == shape.plainSize)) {
        const std::uint64_t chunk = m_nextChunk;
        const std::size_t count = shape.chunkPlainSize(chunk);
        const std::uint64_t chunkStart = chunk * ChunkSize;
        if (chunkStart < start || chunkStart + count > end) {
            return std::unexpected(envelope.damaged("the sealed secret is read out of order"));
        }
        m_cipher.resize(count + ChunkOverhead);
        if (auto read =
                envelope.readEnvelope(*m_source, HeaderSize + chunk * SealedChunkSize, m_cipher);
            !read) {
            return read;
        }
        const bool first = chunk == 0;
        const bool last = chunk + 1 == shape.chunks();
        unsigned char tag = 0;
        if (crypto_secretstream_xchacha20poly1305_pull(
                &state, Bytes(plain.data() + (chunkStart - start)), nullptr, &tag,
                Bytes(m_cipher.data()), m_cipher.size(), first ? firstAdditional.data() : nullptr,
                first ? firstAdditional.size() : 0) != 0) {
            return std::unexpected(envelope.damaged(ChunkProblemReason(ChunkProblem::Forged)));
        }
        const unsigned char expectedTag = last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                                               : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE;
        if (tag != expectedTag) {
            return std::unexpected(envelope.damaged(ChunkProblemReason(ChunkProblem::OutOfOrder)));
        }
        ++m_nextChunk;
    }
    // Only the metadata and the secret: padding is written afresh.
    const std::uint64_t secretEnd = MetadataSize + envelope.m_secretSize;
    if (end > secretEnd) {
        const std::uint64_t from = std::max(start, secretEnd);
        std::fill(plain.begin() + static_cast<std::ptrdiff_t>(from - start), plain.end(), '\0');
    }
    m_position = end;
    return {};
}

Status UnlockedEnvelope::readEnvelope(const PosixFile& source, std::uint64_t position,
                                      std::span<char> buffer) const
{
    if (auto read = source.readAt(m_offset + position, buffer); !read) {
        return read;
    }
    if (m_outerTransform) {
        m_outerTransform(buffer, position);
    }
    return {};
}

EngineError UnlockedEnvelope::damaged(std::string reason) const
{
    return EngineError{ErrorKind::Damaged, m_sourcePath, std::move(reason)};
}

} // namespace zorvane
