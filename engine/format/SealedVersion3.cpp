// SPDX-License-Identifier: MIT
#include "engine/format/SealedVersion3.h"

#include "engine/format/SecretBytesWriter.h"
#include "engine/memory/SodiumLibrary.h"
#include "engine/password/PasswordKey.h"
#include "engine/work/BackgroundTask.h"
#include "engine/work/UnorderedRuns.h"
#include "engine/work/WorkerPool.h"
#include "engine/zorvane/PasswordRules.h"
#include "engine/zorvane/SodiumBuffer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <sodium.h>

namespace zorvane {

namespace {

using namespace sealed::v3;
using sealed::MetadataSize;

static_assert(NonceSize == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
static_assert(TagSize == crypto_aead_xchacha20poly1305_ietf_ABYTES);
static_assert(FileKeySize == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
static_assert(FileKeySize == SecretKey::Size);
static_assert(SaltSize == PasswordSaltSize);
static_assert(PrefixSize + 8 + 1 == NonceSize);
// A block opens only for a password that the rule for new ones lets through.
static_assert(MinSealedPasswordLength >= ShortestPassword);

using Prefix = std::array<unsigned char, PrefixSize>;

constexpr std::string_view WrongPassword = "no hidden information, or the password is wrong";
constexpr std::string_view ChunkFails = "the sealed secret fails its integrity check";

// Each worker seals or opens 16 chunks (1 MiB) at a time; a pipeline block gives every
// worker one such run.
constexpr std::uint64_t ChunksPerRun = 16;
// Beyond this many cores the file work is the limit anyway; the pipeline's ring holds
// six buffers of a run per worker (about 48 MiB at this many).
constexpr unsigned MostWorkers = 8;
// A new file is unsealed in runs of 4 chunks (256 KiB) that each thread reads, opens
// and writes on its own: small enough that a run stays in the core's cache between
// its read, its opening and its write.
constexpr std::uint64_t ChunksPerFileRun = 4;
// What one chunk's cipher leaves on a worker's stack (its subkey among others).
constexpr std::size_t ChunkStackWipeSize = 16 * 1024;

unsigned char* Bytes(char* data)
{
    return reinterpret_cast<unsigned char*>(data);
}

const unsigned char* Bytes(const char* data)
{
    return reinterpret_cast<const unsigned char*>(data);
}

void PutLittleEndian(unsigned char* at, std::uint64_t value)
{
    for (std::size_t i = 0; i < 8; ++i) {
        at[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
    }
}

std::uint64_t GetLittleEndian(const unsigned char* at)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    }
    return value;
}

// Chunk i's nonce: the stream prefix, i, and whether it is the last chunk, so that a
// chunk opens only at its own place and the stream ends only where it ended.
std::array<unsigned char, NonceSize> ChunkNonce(const Prefix& prefix, std::uint64_t chunk,
                                                bool last)
{
    std::array<unsigned char, NonceSize> nonce{};
    std::ranges::copy(prefix, nonce.begin());
    PutLittleEndian(nonce.data() + PrefixSize, chunk);
    nonce[NonceSize - 1] = last ? 1 : 0;
    return nonce;
}

// Where the chunks and pipeline blocks of a stream of `plainSize` bytes stand.
struct StreamShape
{
    std::uint64_t plainSize = 0;
    std::uint64_t chunksPerBlock = ChunksPerRun;

    [[nodiscard]] std::uint64_t chunks() const { return ChunkCount(plainSize); }
    [[nodiscard]] std::uint64_t blocks() const
    {
        return (chunks() + chunksPerBlock - 1) / chunksPerBlock;
    }
    [[nodiscard]] std::uint64_t firstChunk(std::uint64_t block) const
    {
        return block * chunksPerBlock;
    }
    [[nodiscard]] std::uint64_t endChunk(std::uint64_t block) const
    {
        return std::min(chunks(), (block + 1) * chunksPerBlock);
    }
    [[nodiscard]] std::size_t chunkPlainSize(std::uint64_t chunk) const
    {
        return static_cast<std::size_t>(
            std::min<std::uint64_t>(ChunkSize, plainSize - chunk * ChunkSize));
    }
    [[nodiscard]] bool isLast(std::uint64_t chunk) const { return chunk + 1 == chunks(); }
    [[nodiscard]] std::uint64_t plainStart(std::uint64_t block) const
    {
        return firstChunk(block) * ChunkSize;
    }
    [[nodiscard]] std::size_t plainBytes(std::uint64_t block) const
    {
        return static_cast<std::size_t>(std::min(plainSize, endChunk(block) * ChunkSize) -
                                        plainStart(block));
    }
    // Position of the block's first chunk in the stream.
    [[nodiscard]] std::uint64_t cipherStart(std::uint64_t block) const
    {
        return firstChunk(block) * SealedChunkSize;
    }
    [[nodiscard]] std::size_t cipherBytes(std::uint64_t block) const
    {
        return plainBytes(block) +
               static_cast<std::size_t>(endChunk(block) - firstChunk(block)) * TagSize;
    }
    [[nodiscard]] std::size_t bufferSize() const
    {
        return static_cast<std::size_t>(chunksPerBlock) * SealedChunkSize;
    }
};

StreamShape ShapeFor(std::uint64_t plainSize, const WorkerPool& pool)
{
    return {plainSize, ChunksPerRun * pool.size()};
}

void SealChunk(const SecretKey& key, const Prefix& prefix, const StreamShape& shape,
               std::uint64_t chunk, const char* plain, char* cipher)
{
    const auto nonce = ChunkNonce(prefix, chunk, shape.isLast(chunk));
    crypto_aead_xchacha20poly1305_ietf_encrypt(Bytes(cipher), nullptr, Bytes(plain),
                                               shape.chunkPlainSize(chunk), nullptr, 0, nullptr,
                                               nonce.data(), key.data());
}

// Opens chunk `chunk` of `cipher` into `plain`, which may be `cipher` itself.
bool OpenChunk(const SecretKey& key, const Prefix& prefix, const StreamShape& shape,
               std::uint64_t chunk, const char* cipher, char* plain)
{
    const auto nonce = ChunkNonce(prefix, chunk, shape.isLast(chunk));
    return crypto_aead_xchacha20poly1305_ietf_decrypt(Bytes(plain), nullptr, nullptr, Bytes(cipher),
                                                      shape.chunkPlainSize(chunk) + TagSize,
                                                      nullptr, 0, nonce.data(), key.data()) == 0;
}

// Runs `work` on every chunk of `block`, the block's runs of chunks spread over the
// pool; each worker's stack is wiped after its run.
Status ForEachChunk(WorkerPool& pool, const StreamShape& shape, std::uint64_t block,
                    const std::function<Status(std::uint64_t chunk, std::size_t slot)>& work)
{
    const std::uint64_t first = shape.firstChunk(block);
    const std::uint64_t count = shape.endChunk(block) - first;
    const auto runs = static_cast<std::size_t>((count + ChunksPerRun - 1) / ChunksPerRun);
    return pool.run(runs, [&](std::size_t run) -> Status {
        const std::uint64_t begin = first + run * ChunksPerRun;
        const std::uint64_t end = std::min(first + count, begin + ChunksPerRun);
        Status result;
        for (std::uint64_t chunk = begin; chunk < end && result; ++chunk) {
            result = work(chunk, static_cast<std::size_t>(chunk - first));
        }
        sodium_stackzero(ChunkStackWipeSize);
        return result;
    });
}

Status OutOfMemory()
{
    return std::unexpected(
        EngineError{ErrorKind::Refused, {}, "not enough memory for the stream's buffers"});
}

// The stream plaintext of a new block, block by block on the I/O thread in order:
// either plaintext, or (`sealedInput`) the chunks of another block of the same shape
// that `openInPlace` turns into plaintext on a worker.
struct PlainSupply
{
    PipelineStep read;
    bool sealedInput = false;
    std::function<bool(std::uint64_t chunk, char* bytes)> openInPlace;
};

// Everything random in a new block, or fixed by a test.
struct NewBlockChoices
{
    std::array<unsigned char, SaltSize> salt{};
    std::array<unsigned char, NonceSize> recordNonce{};
    SecretKey fileKey;
    Prefix prefix{};

    explicit NewBlockChoices(const SealedV3Options::FixedChoices* fixed)
    {
        if (fixed) {
            salt = fixed->salt;
            recordNonce = fixed->recordNonce;
            std::memcpy(fileKey.data(), fixed->fileKey.data(), FileKeySize);
            prefix = fixed->streamPrefix;
            return;
        }
        randombytes_buf(salt.data(), salt.size());
        randombytes_buf(recordNonce.data(), recordNonce.size());
        randombytes_buf(fileKey.data(), FileKeySize);
        randombytes_buf(prefix.data(), prefix.size());
    }
};

// Writes a new block: the chunks that `supply` gives, sealed on every core, then the
// locator once the password's key is there; Argon2id runs beside the chunks, since
// only the record needs its key.
Status WriteNewBlock(std::uint64_t plainSize, const PlainSupply& supply, std::string_view password,
                     const SealedV3Options& options, PosixFile& output, OperationContext& operation)
{
    if (auto ready = RequireSodium(); !ready) {
        return ready;
    }
    const NewBlockChoices choices(options.fixed);
    std::optional<SecretKey> recordKey;
    BackgroundTask derive([&]() -> Status {
        auto key = DerivePasswordKey(password, choices.salt, options.limits);
        if (!key) {
            return std::unexpected(key.error());
        }
        recordKey = std::move(*key);
        return {};
    });

    WorkerPool pool(std::min(
        options.workers == 0 ? std::thread::hardware_concurrency() : options.workers, MostWorkers));
    const StreamShape shape = ShapeFor(plainSize, pool);
    PipelineSteps steps;
    steps.read = supply.read;
    steps.transform = [&](PipelineBlock& block) -> Status {
        const auto sealed = ForEachChunk(
            pool, shape, block.index, [&](std::uint64_t chunk, std::size_t slot) -> Status {
                char* in =
                    block.input.data() + slot * (supply.sealedInput ? SealedChunkSize : ChunkSize);
                if (supply.sealedInput && !supply.openInPlace(chunk, in)) {
                    return std::unexpected(
                        EngineError{ErrorKind::Damaged, {}, std::string(ChunkFails)});
                }
                SealChunk(choices.fileKey, choices.prefix, shape, chunk, in,
                          block.output.data() + slot * SealedChunkSize);
                return {};
            });
        block.outputSize = shape.cipherBytes(block.index);
        return sealed;
    };
    steps.write = [&](PipelineBlock& block) {
        return output.write(block.output.first(block.outputSize));
    };
    const Status streamed =
        RunOverlappedPipeline(shape.blocks(), shape.bufferSize(), steps, operation);
    const Status derived = derive.wait();
    if (!streamed) {
        return streamed;
    }
    if (!derived) {
        return derived;
    }

    SodiumBuffer record(RecordSize);
    if (!record.valid()) {
        return OutOfMemory();
    }
    auto* fields = Bytes(record.data());
    fields[RecordVersionOffset] = Version;
    PutLittleEndian(fields + RecordLengthOffset, StreamSize(plainSize) + LocatorSize);
    std::memcpy(fields + RecordFileKeyOffset, choices.fileKey.data(), FileKeySize);
    std::memcpy(fields + RecordPrefixOffset, choices.prefix.data(), PrefixSize);
    std::array<unsigned char, LocatorSize> locator{};
    std::ranges::copy(choices.recordNonce, locator.begin() + LocatorNonceOffset);
    crypto_aead_xchacha20poly1305_ietf_encrypt(locator.data() + LocatorRecordOffset, nullptr,
                                               fields, RecordSize, nullptr, 0, nullptr,
                                               choices.recordNonce.data(), recordKey->data());
    std::ranges::copy(choices.salt, locator.begin() + LocatorSaltOffset);
    return output.write(std::span(reinterpret_cast<const char*>(locator.data()), locator.size()));
}

std::array<char, MetadataSize> BuildMetadata(std::string_view secretName, std::uint64_t secretSize)
{
    std::array<char, MetadataSize> metadata{}; // the name is padded with NUL bytes
    for (std::size_t i = 0; i < 8; ++i) {
        metadata[i] = static_cast<char>((secretSize >> (8 * i)) & 0xFF);
    }
    metadata[8] = static_cast<char>(secretName.size());
    std::ranges::copy(secretName, metadata.begin() + 9);
    return metadata;
}

// A new block's stream plaintext: the secret's bucket and random padding past it. The
// range is a power of two, so masking random bits draws from it uniformly.
std::uint64_t NewPlainSize(std::uint64_t secretSize, const SealedV3Options& options)
{
    const std::uint64_t range = RandomPaddingRange(secretSize);
    std::uint64_t padding = 0;
    if (options.fixed) {
        padding = options.fixed->randomPadding;
    } else {
        randombytes_buf(&padding, sizeof padding);
    }
    return BucketPlainSize(secretSize) + (padding & (range - 1));
}

} // namespace

Status SealSecretV3(const PosixFile& secret, std::uint64_t secretSize, std::string_view secretName,
                    std::string_view password, const SealedV3Options& options, PosixFile& output,
                    OperationContext& operation)
{
    if (const auto problem = SealedNameProblem(secretName); !problem.empty()) {
        return std::unexpected(EngineError{ErrorKind::Refused, secret.displayPath(),
                                           std::string(problem), "Cannot hide"});
    }
    SodiumBuffer metadata(MetadataSize);
    if (!metadata.valid()) {
        return OutOfMemory();
    }
    std::ranges::copy(BuildMetadata(secretName, secretSize), metadata.data());
    const std::uint64_t plainSize = NewPlainSize(secretSize, options);
    const std::uint64_t secretEnd = MetadataSize + secretSize;
    // Blocks are whole runs of chunks, so a block's plaintext starts at a multiple of
    // 64 KiB and runs to the next block or the stream's end.
    std::uint64_t nextPlain = 0;
    PlainSupply supply;
    supply.read = [&](PipelineBlock& block) -> Status {
        const std::uint64_t start = nextPlain;
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(
            block.input.size() / SealedChunkSize * ChunkSize, plainSize - start));
        char* plain = block.input.data();
        std::size_t filled = 0;
        if (start < MetadataSize) {
            filled = static_cast<std::size_t>(std::min<std::uint64_t>(count, MetadataSize - start));
            std::copy_n(metadata.data() + start, filled, plain);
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
        nextPlain = start + count;
        return {};
    };
    return WriteNewBlock(plainSize, supply, password, options, output, operation);
}

Status ResealEnvelopeV3(const UnlockedEnvelope& envelope, const PosixFile& source,
                        std::string_view newPassword, const SealedV3Options& options,
                        PosixFile& output, OperationContext& operation)
{
    if (const auto problem = SealedNameProblem(envelope.secretName()); !problem.empty()) {
        return std::unexpected(EngineError{ErrorKind::Refused, source.displayPath(),
                                           "stored " + std::string(problem)});
    }
    auto reader = envelope.plainReader(source);
    if (!reader) {
        return std::unexpected(reader.error());
    }
    // The old stream is opened in order on the I/O thread (its chunks chain), the new
    // one sealed on every core. The new stream is never shorter: the old one has no
    // padding (version 1) or its bucket's (version 2).
    const std::uint64_t plainSize = NewPlainSize(envelope.secretSize(), options);
    std::uint64_t nextPlain = 0;
    PlainSupply supply;
    supply.read = [&](PipelineBlock& block) -> Status {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(
            block.input.size() / SealedChunkSize * ChunkSize, plainSize - nextPlain));
        block.inputSize = count;
        nextPlain += count;
        auto next = reader->next(block.input.first(count));
        if (!next) {
            auto error = next.error();
            error.path = source.displayPath();
            return std::unexpected(std::move(error));
        }
        return {};
    };
    return WriteNewBlock(plainSize, supply, newPassword, options, output, operation);
}

Result<SealedV3Block> SealedV3Block::Open(const PosixFile& source, std::uint64_t end,
                                          std::string_view password, const SealingLimits& limits,
                                          const std::function<void()>& beforeDerivation)
{
    if (auto ready = RequireSodium(); !ready) {
        return std::unexpected(ready.error());
    }
    SealedV3Block block(source.displayPath(), limits);
    const EngineError notFound{ErrorKind::NotFound, source.displayPath(),
                               std::string(WrongPassword)};
    // Only a password that a block can have is worth the seconds of hashing.
    if (end < SmallestBlockSize || PasswordLength(password) < ShortestPassword) {
        return std::unexpected(notFound);
    }
    std::array<char, LocatorSize> locator{};
    if (auto read = source.readAt(end - LocatorSize, locator); !read) {
        return std::unexpected(read.error());
    }
    const auto* bytes = Bytes(locator.data());
    if (beforeDerivation) {
        beforeDerivation();
    }
    auto key = DerivePasswordKey(
        password, std::span<const unsigned char, SaltSize>(bytes + LocatorSaltOffset, SaltSize),
        limits);
    if (!key) {
        auto error = key.error();
        error.path = source.displayPath();
        return std::unexpected(std::move(error));
    }
    SodiumBuffer record(RecordSize);
    if (!record.valid()) {
        return std::unexpected(OutOfMemory().error());
    }
    auto* fields = Bytes(record.data());
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            fields, nullptr, nullptr, bytes + LocatorRecordOffset, RecordSize + TagSize, nullptr, 0,
            bytes + LocatorNonceOffset, key->data()) != 0) {
        return std::unexpected(notFound);
    }
    // From here on the password is proven: what does not fit is damage.
    if (fields[RecordVersionOffset] != Version) {
        return std::unexpected(block.damaged("the sealed block has the unknown version " +
                                             std::to_string(fields[RecordVersionOffset]) +
                                             ", made by a newer version, or damaged"));
    }
    const std::uint64_t blockSize = GetLittleEndian(fields + RecordLengthOffset);
    const std::uint64_t plainSize =
        blockSize >= SmallestBlockSize ? PlainSizeOfStream(blockSize - LocatorSize) : 0;
    if (blockSize > end || plainSize == 0) {
        return std::unexpected(block.damaged("the sealed block's length does not fit the file"));
    }
    block.m_offset = end - blockSize;
    block.m_blockSize = blockSize;
    block.m_plainSize = plainSize;
    std::memcpy(block.m_fileKey.data(), fields + RecordFileKeyOffset, FileKeySize);
    std::memcpy(block.m_prefix.data(), fields + RecordPrefixOffset, PrefixSize);
    return block;
}

Status SealedV3Block::readMetadata(const PosixFile& source)
{
    const StreamShape shape{m_plainSize};
    const std::size_t plainBytes = shape.chunkPlainSize(0);
    SodiumBuffer chunk(plainBytes + TagSize);
    if (!chunk.valid()) {
        return OutOfMemory();
    }
    if (auto read = source.readAt(m_offset, chunk.span()); !read) {
        return read;
    }
    if (!OpenChunk(m_fileKey, m_prefix, shape, 0, chunk.data(), chunk.data())) {
        return std::unexpected(damaged(std::string(ChunkFails)));
    }
    const auto* plain = Bytes(chunk.data());
    m_secretSize = GetLittleEndian(plain);
    m_secretName.assign(chunk.data() + 9, plain[8]);
    if (const auto problem = SealedNameProblem(m_secretName); !problem.empty()) {
        return std::unexpected(damaged("stored " + std::string(problem)));
    }
    if (m_secretSize > m_blockSize || !IsPlainSizeOf(m_plainSize, m_secretSize)) {
        return std::unexpected(damaged("the sealed secret's size does not match its block"));
    }
    return {};
}

Status SealedV3Block::openStream(
    const PosixFile& source,
    const std::function<Status(std::span<const char> plain, std::uint64_t position)>& consume,
    OperationContext& operation) const
{
    WorkerPool pool(std::min(std::max(1U, std::thread::hardware_concurrency()), MostWorkers));
    const StreamShape shape = ShapeFor(m_plainSize, pool);
    PipelineSteps steps;
    steps.read = [&](PipelineBlock& block) -> Status {
        block.inputSize = shape.cipherBytes(block.index);
        return source.readAt(m_offset + shape.cipherStart(block.index),
                             block.input.first(block.inputSize));
    };
    steps.transform = [&](PipelineBlock& block) -> Status {
        const auto opened = ForEachChunk(
            pool, shape, block.index, [&](std::uint64_t chunk, std::size_t slot) -> Status {
                if (!OpenChunk(m_fileKey, m_prefix, shape, chunk,
                               block.input.data() + slot * SealedChunkSize,
                               block.output.data() + slot * ChunkSize)) {
                    return std::unexpected(damaged(std::string(ChunkFails)));
                }
                return {};
            });
        block.outputSize = shape.plainBytes(block.index);
        return opened;
    };
    if (consume) {
        steps.write = [&](PipelineBlock& block) {
            return consume(block.output.first(block.outputSize), shape.plainStart(block.index));
        };
    }
    return RunOverlappedPipeline(shape.blocks(), shape.bufferSize(), steps, operation);
}

Status SealedV3Block::writeSecret(const PosixFile& source, PosixFile& output,
                                  OperationContext& operation) const
{
    return openStream(source, SecretBytesWriter(output, m_secretSize, operation), operation);
}

Status SealedV3Block::writeSecretToNewFile(const PosixFile& source, PosixFile& output,
                                           OperationContext& operation) const
{
    WorkerPool pool(std::min(std::max(1U, std::thread::hardware_concurrency()), MostWorkers));
    const StreamShape shape{m_plainSize, ChunksPerFileRun};
    return RunUnorderedRuns(
        pool, shape.blocks(), shape.bufferSize(),
        [&](const UnorderedRun& run) -> Status {
            const std::span<char> cipher = run.input.first(shape.cipherBytes(run.index));
            if (auto read = source.readAt(m_offset + shape.cipherStart(run.index), cipher); !read) {
                return read;
            }
            const std::uint64_t first = shape.firstChunk(run.index);
            bool opened = true;
            for (std::uint64_t chunk = first; chunk < shape.endChunk(run.index) && opened;
                 ++chunk) {
                const auto slot = static_cast<std::size_t>(chunk - first);
                opened = OpenChunk(m_fileKey, m_prefix, shape, chunk,
                                   cipher.data() + slot * SealedChunkSize,
                                   run.output.data() + slot * ChunkSize);
            }
            sodium_stackzero(ChunkStackWipeSize);
            if (!opened) {
                return std::unexpected(damaged(std::string(ChunkFails)));
            }
            const SecretBytes secret = SecretBytesIn(run.output.first(shape.plainBytes(run.index)),
                                                     shape.plainStart(run.index), m_secretSize);
            return output.writeAt(secret.offset, secret.bytes);
        },
        operation);
}

Status SealedV3Block::verify(const PosixFile& source, OperationContext& operation) const
{
    return openStream(source, {}, operation);
}

Status SealedV3Block::reseal(const PosixFile& source, std::string_view newPassword,
                             const SealedV3Options& options, PosixFile& output,
                             OperationContext& operation) const
{
    // The new stream has the old one's shape: each old chunk is opened in place on the
    // worker that seals it anew.
    const StreamShape oldShape{m_plainSize};
    std::uint64_t nextCipher = 0;
    PlainSupply supply;
    supply.sealedInput = true;
    supply.read = [&](PipelineBlock& block) -> Status {
        const std::size_t count = static_cast<std::size_t>(
            std::min<std::uint64_t>(block.input.size(), StreamSize(m_plainSize) - nextCipher));
        block.inputSize = count;
        const std::uint64_t at = m_offset + nextCipher;
        nextCipher += count;
        return source.readAt(at, block.input.first(count));
    };
    supply.openInPlace = [&](std::uint64_t chunk, char* bytes) {
        return OpenChunk(m_fileKey, m_prefix, oldShape, chunk, bytes, bytes);
    };
    if (auto written = WriteNewBlock(m_plainSize, supply, newPassword, options, output, operation);
        !written) {
        auto error = written.error();
        if (error.kind == ErrorKind::Damaged) {
            error.path = m_sourcePath;
        }
        return std::unexpected(std::move(error));
    }
    return {};
}

EngineError SealedV3Block::damaged(std::string reason) const
{
    return EngineError{ErrorKind::Damaged, m_sourcePath, std::move(reason)};
}

} // namespace zorvane
