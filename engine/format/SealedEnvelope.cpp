// SPDX-License-Identifier: MIT
#include "engine/format/SealedEnvelope.h"

#include "engine/format/SecretBytesWriter.h"
#include "engine/format/SecretNameRules.h"
#include "engine/memory/SodiumLibrary.h"
#include "engine/password/PasswordKey.h"
#include "engine/work/BackgroundTask.h"
#include "engine/work/OverlappedPipeline.h"
#include "engine/zorvane/PasswordRules.h"
#include "engine/zorvane/SodiumBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <sodium.h>
#include <vector>

namespace zorvane {

namespace {

using namespace sealed;

using StreamState = crypto_secretstream_xchacha20poly1305_state;
using Metadata = std::array<char, MetadataSize>;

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

// Wipes a buffer that held key material or plain secret bytes when the scope ends.
class WipeOnExit
{
public:
    WipeOnExit(void* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {}
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;
    ~WipeOnExit() { sodium_memzero(m_data, m_size); }

private:
    void* m_data;
    std::size_t m_size;
};

// A stream state in guarded memory: it holds the stream's key.
class GuardedStreamState
{
public:
    GuardedStreamState()
        : m_buffer(sizeof(StreamState))
    {
        if (!m_buffer.valid()) {
            throw std::bad_alloc();
        }
    }
    [[nodiscard]] StreamState& get() { return *reinterpret_cast<StreamState*>(m_buffer.data()); }

private:
    SodiumBuffer m_buffer;
};

unsigned char* Bytes(char* data)
{
    return reinterpret_cast<unsigned char*>(data);
}

const unsigned char* Bytes(const char* data)
{
    return reinterpret_cast<const unsigned char*>(data);
}

void PutLittleEndian(char* at, std::uint64_t value)
{
    for (std::size_t i = 0; i < 8; ++i) {
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

std::uint64_t GetLittleEndian(const char* at)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    }
    return value;
}

constexpr std::string_view NewerOrDamaged = "made by a newer version, or damaged";

bool WithinRange(const SealingLimits& limits)
{
    return limits.opsLimit >= LowestSealingLimits.opsLimit &&
           limits.opsLimit <= HighestSealingLimits.opsLimit &&
           limits.memLimit >= LowestSealingLimits.memLimit &&
           limits.memLimit <= HighestSealingLimits.memLimit;
}

SealingLimits LimitsOf(const SealedHeaderBytes& header)
{
    return {GetLittleEndian(header.data() + OpsLimitOffset),
            GetLittleEndian(header.data() + MemLimitOffset)};
}

// The key wrap authenticates every header field before the wrapped key, and the stream
// header after it.
std::array<unsigned char, WrappedKeyOffset + StreamHeaderSize>
WrapAdditionalData(const SealedHeaderBytes& header)
{
    std::array<unsigned char, WrappedKeyOffset + StreamHeaderSize> data{};
    std::memcpy(data.data(), header.data(), WrappedKeyOffset);
    std::memcpy(data.data() + WrappedKeyOffset, header.data() + StreamHeaderOffset,
                StreamHeaderSize);
    return data;
}

// The first chunk authenticates the fields that no password change touches, so that a
// re-wrapped header leaves every chunk valid.
using FirstChunkData = std::array<unsigned char, OpsLimitOffset + StreamHeaderSize>;

FirstChunkData FirstChunkAdditionalData(const SealedHeaderBytes& header)
{
    FirstChunkData data{};
    std::memcpy(data.data(), header.data(), OpsLimitOffset);
    std::memcpy(data.data() + OpsLimitOffset, header.data() + StreamHeaderOffset, StreamHeaderSize);
    return data;
}

Result<SecretKey> DeriveWrappingKey(std::string_view password, const SealedHeaderBytes& header)
{
    return DerivePasswordKey(
        password,
        std::span<const unsigned char, SaltSize>(Bytes(header.data() + SaltOffset), SaltSize),
        LimitsOf(header));
}

// Fills salt and nonce afresh and wraps `fileKey` under a key derived from `password`.
Status WrapFileKey(const SecretKey& fileKey, std::string_view password, const SealingLimits& limits,
                   SealedHeaderBytes& header)
{
    PutLittleEndian(header.data() + OpsLimitOffset, limits.opsLimit);
    PutLittleEndian(header.data() + MemLimitOffset, limits.memLimit);
    randombytes_buf(header.data() + SaltOffset, SaltSize);
    randombytes_buf(header.data() + WrapNonceOffset, WrapNonceSize);
    auto wrappingKey = DeriveWrappingKey(password, header);
    if (!wrappingKey) {
        return std::unexpected(wrappingKey.error());
    }
    const auto additional = WrapAdditionalData(header);
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        Bytes(header.data() + WrappedKeyOffset), nullptr, fileKey.data(), FileKeySize,
        additional.data(), additional.size(), nullptr, Bytes(header.data() + WrapNonceOffset),
        wrappingKey->data());
    return {};
}

Status RequireRange(const SealingLimits& limits)
{
    if (!WithinRange(limits)) {
        return std::unexpected(
            EngineError{ErrorKind::Refused, {}, "the password hashing limits are out of range"});
    }
    return {};
}

Metadata BuildMetadata(std::string_view secretName, std::uint64_t secretSize)
{
    Metadata metadata{}; // the name is padded with NUL bytes
    PutLittleEndian(metadata.data(), secretSize);
    metadata[8] = static_cast<char>(secretName.size());
    std::ranges::copy(secretName, metadata.begin() + 9);
    return metadata;
}

// The stream is moved in blocks of 16 chunks: 1 MiB of plaintext.
constexpr std::uint64_t ChunksPerBlock = 16;
constexpr std::uint64_t BlockPlainSize = ChunksPerBlock * ChunkSize;
constexpr std::size_t SealedChunkSize = ChunkSize + ChunkOverhead;
constexpr std::size_t BlockBufferSize = ChunksPerBlock * SealedChunkSize;

// Where the chunks and blocks of a stream of `plainSize` plaintext bytes stand.
struct StreamShape
{
    std::uint64_t plainSize = 0;

    [[nodiscard]] std::uint64_t chunks() const { return ChunkCount(plainSize); }
    [[nodiscard]] std::uint64_t blocks() const
    {
        return (chunks() + ChunksPerBlock - 1) / ChunksPerBlock;
    }
    [[nodiscard]] std::uint64_t firstChunk(std::uint64_t block) const
    {
        return block * ChunksPerBlock;
    }
    [[nodiscard]] std::uint64_t endChunk(std::uint64_t block) const
    {
        return std::min(chunks(), (block + 1) * ChunksPerBlock);
    }
    // Stream plaintext bytes of chunk `chunk`: ChunkSize for all but the last.
    [[nodiscard]] std::size_t chunkPlainSize(std::uint64_t chunk) const
    {
        return static_cast<std::size_t>(
            std::min<std::uint64_t>(ChunkSize, plainSize - chunk * ChunkSize));
    }
    [[nodiscard]] std::uint64_t plainStart(std::uint64_t block) const
    {
        return block * BlockPlainSize;
    }
    [[nodiscard]] std::size_t plainBytes(std::uint64_t block) const
    {
        return static_cast<std::size_t>(std::min(plainSize, plainStart(block) + BlockPlainSize) -
                                        std::min(plainSize, plainStart(block)));
    }
    // Position of the block's first chunk in the envelope.
    [[nodiscard]] std::uint64_t cipherStart(std::uint64_t block) const
    {
        return HeaderSize + firstChunk(block) * SealedChunkSize;
    }
    [[nodiscard]] std::size_t cipherBytes(std::uint64_t block) const
    {
        return plainBytes(block) +
               static_cast<std::size_t>(endChunk(block) - firstChunk(block)) * ChunkOverhead;
    }
};

// Encrypts the chunks of `block` from `plain` into `cipher`; returns the bytes written.
std::size_t EncryptBlock(StreamState& state, const StreamShape& shape, std::uint64_t block,
                         const char* plain, char* cipher, const FirstChunkData& firstAdditional)
{
    std::size_t written = 0;
    for (std::uint64_t chunk = shape.firstChunk(block); chunk < shape.endChunk(block); ++chunk) {
        const std::size_t count = shape.chunkPlainSize(chunk);
        const bool first = chunk == 0;
        const bool last = chunk + 1 == shape.chunks();
        crypto_secretstream_xchacha20poly1305_push(
            &state, Bytes(cipher + written), nullptr, Bytes(plain), count,
            first ? firstAdditional.data() : nullptr, first ? firstAdditional.size() : 0,
            last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                 : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
        plain += count;
        written += count + ChunkOverhead;
    }
    return written;
}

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

// Starts a fresh header of the current version with a new file key and stream header,
// and `state` ready to encrypt the stream; WrapFileKey fills in the rest.
SecretKey StartStream(SealedHeaderBytes& header, StreamState& state)
{
    header = {};
    std::ranges::copy(Magic, header.begin());
    header[VersionOffset] = static_cast<char>(Version);
    SecretKey fileKey;
    crypto_secretstream_xchacha20poly1305_keygen(fileKey.data());
    crypto_secretstream_xchacha20poly1305_init_push(
        &state, Bytes(header.data() + StreamHeaderOffset), fileKey.data());
    return fileKey;
}

using StreamWriter =
    std::function<Status(StreamState& state, const FirstChunkData& firstAdditional)>;

// Writes a new envelope to `output`: a stand-in for the header, the stream that
// `writeStream` encrypts with `state`, then the real header over the stand-in. The
// stream needs only the file key, so its wrap under the password runs on a thread of
// its own meanwhile: the password hashing takes about a second, which the stream's
// work now fills instead of waiting for it.
Status WriteNewEnvelope(std::string_view password, const SealingLimits& limits,
                        const BlockTransform& outerTransform, PosixFile& output,
                        const StreamWriter& writeStream)
{
    SealedHeaderBytes header{};
    GuardedStreamState guardedState;
    StreamState& state = guardedState.get();
    const SecretKey fileKey = StartStream(header, state);
    const FirstChunkData firstAdditional = FirstChunkAdditionalData(header);
    const auto headerPosition = output.position();
    if (!headerPosition) {
        return std::unexpected(headerPosition.error());
    }
    if (auto placed = output.write(SealedHeaderBytes{}); !placed) {
        return placed;
    }
    // From here on only the wrap touches `header`, until wait() returns.
    BackgroundTask wrap([&] { return WrapFileKey(fileKey, password, limits, header); });
    const Status streamed = writeStream(state, firstAdditional);
    const Status wrapped = wrap.wait();
    if (!streamed) {
        return streamed;
    }
    if (!wrapped) {
        return wrapped;
    }
    if (outerTransform) {
        outerTransform(header, 0);
    }
    return output.overwriteAt(*headerPosition, header);
}

// The pipeline's write step for a new envelope's stream.
PipelineStep WriteEnvelopeBlock(const StreamShape& shape, const BlockTransform& outerTransform,
                                PosixFile& output, OperationContext& operation)
{
    return [&shape, &outerTransform, &output, &operation](PipelineBlock& block) {
        const std::span<char> bytes = block.output.first(block.outputSize);
        if (outerTransform) {
            outerTransform(bytes, shape.cipherStart(block.index));
        }
        return output.write(bytes);
    };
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

Status SealSecret(const PosixFile& secret, std::uint64_t secretSize, std::string_view secretName,
                  std::string_view password, const SealingLimits& limits, PosixFile& output,
                  OperationContext& operation, const BlockTransform& outerTransform)
{
    if (auto ready = RequireSodium(); !ready) {
        return ready;
    }
    if (auto inRange = RequireRange(limits); !inRange) {
        return inRange;
    }
    if (const auto problem = SealedNameProblem(secretName); !problem.empty()) {
        return std::unexpected(EngineError{ErrorKind::Refused, secret.displayPath(),
                                           std::string(problem), "Cannot hide"});
    }

    Metadata metadata = BuildMetadata(secretName, secretSize);
    const WipeOnExit wipeMetadata(metadata.data(), metadata.size());
    const StreamShape shape{StreamPlainSize(secretSize)};
    const std::uint64_t secretEnd = MetadataSize + secretSize;
    PipelineSteps steps;
    // The plaintext of a block: metadata, the secret's bytes, then padding of NUL bytes.
    steps.read = [&](PipelineBlock& block) -> Status {
        const std::uint64_t start = shape.plainStart(block.index);
        const std::size_t count = shape.plainBytes(block.index);
        char* plain = block.input.data();
        std::size_t filled = 0;
        if (start < MetadataSize) {
            filled = static_cast<std::size_t>(std::min<std::uint64_t>(count, MetadataSize - start));
            std::copy_n(metadata.begin() + start, filled, plain);
        }
        const std::uint64_t from = std::max<std::uint64_t>(start + filled, MetadataSize);
        const std::uint64_t to = std::min<std::uint64_t>(start + count, secretEnd);
        if (to > from) {
            const std::span<char> part(plain + filled, static_cast<std::size_t>(to - from));
            if (auto read = secret.readAt(from - MetadataSize, part); !read) {
                return read;
            }
            filled += part.size();
        }
        std::fill(plain + filled, plain + count, '\0');
        block.inputSize = count;
        return {};
    };
    steps.write = WriteEnvelopeBlock(shape, outerTransform, output, operation);
    return WriteNewEnvelope(
        password, limits, outerTransform, output,
        [&](StreamState& state, const FirstChunkData& firstAdditional) {
            steps.transform = [&](PipelineBlock& block) -> Status {
                block.outputSize = EncryptBlock(state, shape, block.index, block.input.data(),
                                                block.output.data(), firstAdditional);
                return {};
            };
            return RunOverlappedPipeline(shape.blocks(), BlockBufferSize, steps, operation);
        });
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

Status UnlockedEnvelope::reseal(const PosixFile& source, std::string_view newPassword,
                                const SealingLimits& limits, PosixFile& output,
                                OperationContext& operation) const
{
    if (auto inRange = RequireRange(limits); !inRange) {
        return inRange;
    }
    GuardedStreamState guardedOldState;
    StreamState& oldState = guardedOldState.get();
    if (crypto_secretstream_xchacha20poly1305_init_pull(
            &oldState, Bytes(m_header.data() + StreamHeaderOffset), m_fileKey.data()) != 0) {
        return std::unexpected(damaged("the sealed secret fails its integrity check"));
    }
    SodiumBuffer plain(BlockPlainSize);
    if (!plain.valid()) {
        return OutOfMemory();
    }

    // Both streams hold the metadata and the secret at the same positions, and the
    // new one is at least as long (its padding): block b of one is block b of the other.
    const StreamShape oldShape{StreamPlainSize(m_secretSize, version())};
    const StreamShape newShape{StreamPlainSize(m_secretSize)};
    const FirstChunkData oldFirstAdditional = FirstChunkAdditionalData(m_header);
    const std::uint64_t secretEnd = MetadataSize + m_secretSize;
    PipelineSteps steps;
    steps.read = [&](PipelineBlock& block) -> Status {
        if (block.index >= oldShape.blocks()) {
            return {};
        }
        block.inputSize = oldShape.cipherBytes(block.index);
        return readEnvelope(source, oldShape.cipherStart(block.index),
                            block.input.first(block.inputSize));
    };
    steps.write = WriteEnvelopeBlock(newShape, m_outerTransform, output, operation);
    return WriteNewEnvelope(
        newPassword, limits, m_outerTransform, output,
        [&](StreamState& newState, const FirstChunkData& newFirstAdditional) {
            steps.transform = [&](PipelineBlock& block) -> Status {
                std::size_t kept = 0;
                if (block.index < oldShape.blocks()) {
                    if (const ChunkProblem problem =
                            DecryptBlock(oldState, oldShape, block.index, block.input.data(),
                                         plain.data(), oldFirstAdditional);
                        problem != ChunkProblem::None) {
                        return std::unexpected(damaged(ChunkProblemReason(problem)));
                    }
                    const std::uint64_t start = oldShape.plainStart(block.index);
                    kept = static_cast<std::size_t>(
                        std::clamp<std::uint64_t>(secretEnd - std::min(secretEnd, start), 0,
                                                  oldShape.plainBytes(block.index)));
                }
                std::fill(plain.data() + kept, plain.data() + plain.size(), '\0'); // new padding
                block.outputSize = EncryptBlock(newState, newShape, block.index, plain.data(),
                                                block.output.data(), newFirstAdditional);
                return {};
            };
            return RunOverlappedPipeline(std::max(oldShape.blocks(), newShape.blocks()),
                                         BlockBufferSize, steps, operation);
        });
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
