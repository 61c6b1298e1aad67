// SPDX-License-Identifier: MIT
#include "tests/support/SealedEnvelopeWriter.h"

#include "engine/format/SealedEnvelopeStream.h"
#include "engine/memory/SodiumLibrary.h"
#include "engine/work/BackgroundTask.h"
#include "engine/work/OverlappedPipeline.h"

#include <algorithm>
#include <functional>
#include <sodium.h>

namespace zorvane::test {

namespace {

using namespace sealed;

using Metadata = std::array<char, MetadataSize>;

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

} // namespace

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

Status ResealEnvelope(const UnlockedEnvelope& envelope, const PosixFile& source,
                      std::string_view newPassword, const SealingLimits& limits, PosixFile& output,
                      OperationContext& operation)
{
    if (auto inRange = RequireRange(limits); !inRange) {
        return inRange;
    }
    // The reader gives the old stream's metadata and secret in order, authenticated,
    // with NUL bytes for the new padding; the new stream is at least as long.
    auto reader = envelope.plainReader(source);
    if (!reader) {
        return std::unexpected(reader.error());
    }
    const StreamShape newShape{StreamPlainSize(envelope.secretSize())};
    const BlockTransform& outerTransform = envelope.outerTransform();
    PipelineSteps steps;
    steps.read = [&](PipelineBlock& block) -> Status {
        block.inputSize = newShape.plainBytes(block.index);
        return reader->next(block.input.first(block.inputSize));
    };
    steps.write = WriteEnvelopeBlock(newShape, outerTransform, output, operation);
    return WriteNewEnvelope(
        newPassword, limits, outerTransform, output,
        [&](StreamState& newState, const FirstChunkData& newFirstAdditional) {
            steps.transform = [&](PipelineBlock& block) -> Status {
                block.outputSize = EncryptBlock(newState, newShape, block.index, block.input.data(),
                                                block.output.data(), newFirstAdditional);
                return {};
            };
            return RunOverlappedPipeline(newShape.blocks(), BlockBufferSize, steps, operation);
        });
}

} // namespace zorvane::test
