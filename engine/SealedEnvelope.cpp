/*
 * Seals a secret file into a password-protected envelope with libsodium, and opens such envelopes
 * again. A sealed envelope is a header holding the magic, version, Argon2id limits, salt, wrap
 * nonce, wrapped file key and stream header, followed by XChaCha20-Poly1305 secretstream chunks. A
 * random file key encrypts the stream of metadata (size and name) followed by the secret, and is
 * itself wrapped under a key derived from the password. UnlockedEnvelope::Unlock checks the
 * header, unwraps the file key and authenticates the first chunk to read the metadata. writeSecret
 * then decrypts every chunk, and rewrap makes a header for a new password that leaves the chunks
 * valid. An optional outer transform is applied by envelope position to every byte written or
 * read.
 */
#include "SealedEnvelope.h"

#include "SecretNameRules.h"
#include "SodiumLibrary.h"

#include <algorithm>
#include <cstring>
#include <sodium.h>
#include <vector>

namespace zorvane {

namespace {

using namespace sealed;

using StreamState = crypto_secretstream_xchacha20poly1305_state;
using Metadata = std::array<char, MetadataSize>;

// These assertions tie the format's fixed sizes and limit presets to libsodium's constants, so a
// mismatch stops the build instead of producing unreadable envelopes.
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

// The text is the same as the not-found message that ReadHideHeader gives, so a wrong password
// looks the same whether the block is sealed or not.
constexpr std::string_view WrongPassword = "no hidden information, or the password is wrong";

// Wipes a buffer that held key material or plain secret bytes when the scope ends.
class WipeOnExit
{
public:
    // Only a pointer and size are kept, so the buffer must outlive the guard. Each guard below is
    // declared after its buffer, which makes it run first at scope end.
    WipeOnExit(void* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {}
    // Copying is disabled so that each buffer is wiped exactly once by its own guard.
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;
    ~WipeOnExit() { sodium_memzero(m_data, m_size); }

private:
    void* m_data;
    std::size_t m_size;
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
    // The least significant byte comes first. For example, 1000 (0x3E8) is written as E8 03 00 00
    // 00 00 00 00.
    for (std::size_t i = 0; i < 8; ++i) {
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

std::uint64_t GetLittleEndian(const char* at)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        // The cast to unsigned char keeps bytes of 0x80 and above from sign-extending into the
        // higher bits.
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    }
    return value;
}

bool WithinRange(const SealingLimits& limits)
{
    // Both limits must lie within the lowest and highest presets, inclusive.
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
    // Any change to these header bytes or to the stream header makes the unwrap fail, and Unlock
    // reports that as a wrong password.
    std::array<unsigned char, WrappedKeyOffset + StreamHeaderSize> data{};
    std::memcpy(data.data(), header.data(), WrappedKeyOffset);
    std::memcpy(data.data() + WrappedKeyOffset, header.data() + StreamHeaderOffset,
                StreamHeaderSize);
    return data;
}

// The first chunk authenticates the fields that no password change touches, so that a
// re-wrapped header leaves every chunk valid.
std::array<unsigned char, OpsLimitOffset + StreamHeaderSize>
FirstChunkAdditionalData(const SealedHeaderBytes& header)
{
    // rewrap rewrites only the limits, salt, nonce and wrapped key and copies the stream header as
    // it is, so this data is the same before and after a password change.
    std::array<unsigned char, OpsLimitOffset + StreamHeaderSize> data{};
    std::memcpy(data.data(), header.data(), OpsLimitOffset);
    std::memcpy(data.data() + OpsLimitOffset, header.data() + StreamHeaderOffset, StreamHeaderSize);
    return data;
}

Result<SecretKey> DeriveWrappingKey(std::string_view password, const SealedHeaderBytes& header)
{
    const SealingLimits limits = LimitsOf(header);
    SecretKey key;
    // The salt and limits are read from the header, so unlocking repeats exactly the work the seal
    // did. Any non-zero return from crypto_pwhash is reported as a lack of memory.
    if (crypto_pwhash(key.data(), SecretKey::Size, password.data(), password.size(),
                      Bytes(header.data() + SaltOffset), limits.opsLimit,
                      static_cast<std::size_t>(limits.memLimit),
                      crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return std::unexpected(EngineError{
            ErrorKind::Refused, {}, "not enough memory to derive the key from the password"});
    }
    return key;
}

// Fills salt and nonce afresh and wraps `fileKey` under a key derived from `password`.
Status WrapFileKey(const SecretKey& fileKey, std::string_view password, const SealingLimits& limits,
                   SealedHeaderBytes& header)
{
    // The limits and salt are placed before the derivation because DeriveWrappingKey reads them
    // back from `header`.
    PutLittleEndian(header.data() + OpsLimitOffset, limits.opsLimit);
    PutLittleEndian(header.data() + MemLimitOffset, limits.memLimit);
    // A fresh salt and nonce are drawn on every wrap, so rewrapping under the same password still
    // gives a different header.
    randombytes_buf(header.data() + SaltOffset, SaltSize);
    randombytes_buf(header.data() + WrapNonceOffset, WrapNonceSize);
    auto wrappingKey = DeriveWrappingKey(password, header);
    if (!wrappingKey) {
        return std::unexpected(wrappingKey.error());
    }
    // The stream header must already be in `header`, because it is part of this authenticated
    // data. That is why SealSecret calls init_push before wrapping.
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
    // The layout is: bytes 0–7 hold the size in little-endian order, byte 8 holds the name length,
    // and the name starts at byte 9. For example, "a.txt" with size 1000 gives E8 03 00 00 00 00
    // 00 00, then 05, then "a.txt".
    Metadata metadata{}; // the name is padded with NUL bytes
    PutLittleEndian(metadata.data(), secretSize);
    metadata[8] = static_cast<char>(secretName.size());
    std::ranges::copy(secretName, metadata.begin() + 9);
    return metadata;
}

Status WriteEnvelopeBytes(std::span<char> bytes, std::uint64_t position,
                          const BlockTransform& outerTransform, PosixFile& output,
                          OperationContext& operation)
{
    if (outerTransform) {
        // The transform works in place and is given the envelope-relative position, which matches
        // what readEnvelope passes when reading back.
        outerTransform(bytes, position);
    }
    return output.write(bytes, operation);
}

std::uint64_t ChunkPosition(std::uint64_t chunk)
{
    // Stored chunks are ChunkSize + ChunkOverhead bytes each and follow the header. Chunk 2, for
    // example, starts at HeaderSize + 2 * (ChunkSize + ChunkOverhead).
    return HeaderSize + chunk * (ChunkSize + ChunkOverhead);
}

// Stream plaintext bytes of chunk `chunk`: ChunkSize for all but the last.
std::size_t ChunkPlainSize(std::uint64_t chunk, std::uint64_t plainSize)
{
    // The remainder after `chunk` full chunks is capped at ChunkSize, so only the last chunk can
    // be shorter. `chunk` must be below ChunkCount(plainSize) or the subtraction wraps.
    return static_cast<std::size_t>(
        std::min<std::uint64_t>(ChunkSize, plainSize - chunk * ChunkSize));
}

} // namespace

std::string_view SealedNameProblem(std::string_view name)
{
    if (const auto problem = SecretNameProblem(name); !problem.empty()) {
        return problem;
    }
    // Beyond the general name rules, the name must fit the NameRoom bytes that the metadata
    // reserves for it.
    if (name.size() > NameRoom) {
        return "the name is longer than 255 bytes";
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

    SealedHeaderBytes header{};
    std::ranges::copy(Magic, header.begin());
    header[VersionOffset] = static_cast<char>(Version);
    SecretKey fileKey;
    // A new random file key is made for every seal. Only its wrapped form is stored.
    crypto_secretstream_xchacha20poly1305_keygen(fileKey.data());
    StreamState state{};
    const WipeOnExit wipeState(&state, sizeof state);
    // This writes the stream header into `header`, which must happen before WrapFileKey
    // authenticates it.
    crypto_secretstream_xchacha20poly1305_init_push(
        &state, Bytes(header.data() + StreamHeaderOffset), fileKey.data());
    if (auto wrapped = WrapFileKey(fileKey, password, limits, header); !wrapped) {
        return wrapped;
    }
    const auto firstAdditional = FirstChunkAdditionalData(header);
    // The header goes out at envelope position 0, before any chunk.
    if (auto written = WriteEnvelopeBytes(header, 0, outerTransform, output, operation); !written) {
        return written;
    }

    const Metadata metadata = BuildMetadata(secretName, secretSize);
    const std::uint64_t plainSize = StreamPlainSize(secretSize);
    // The plain stream is the metadata followed by the secret, so chunk boundaries do not line up
    // with secret offsets.
    const std::uint64_t chunks = ChunkCount(plainSize);
    std::vector<char> plain(ChunkSize);
    std::vector<char> cipher(ChunkSize + ChunkOverhead);
    const WipeOnExit wipePlain(plain.data(), plain.size());
    for (std::uint64_t chunk = 0; chunk < chunks; ++chunk) {
        const std::uint64_t start = chunk * ChunkSize;
        const std::size_t count = ChunkPlainSize(chunk, plainSize);
        std::size_t filled = 0;
        // Chunks whose start lies inside the metadata take their first bytes from it. Their
        // remaining bytes come from the secret at offset start + filled - MetadataSize, which is 0
        // right after the metadata.
        if (start < MetadataSize) {
            filled = std::min<std::size_t>(count, MetadataSize - start);
            std::copy_n(metadata.begin() + start, filled, plain.begin());
        }
        if (filled < count) {
            const std::span<char> secretPart(plain.data() + filled, count - filled);
            if (auto read = secret.readAt(start + filled - MetadataSize, secretPart); !read) {
                return read;
            }
        }
        const bool last = chunk + 1 == chunks;
        // Only chunk 0 carries additional data. The last chunk is tagged FINAL so that a reader
        // can tell a truncated stream from a complete one.
        crypto_secretstream_xchacha20poly1305_push(
            &state, Bytes(cipher.data()), nullptr, Bytes(plain.data()), count,
            chunk == 0 ? firstAdditional.data() : nullptr, chunk == 0 ? firstAdditional.size() : 0,
            last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                 : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
        const std::span<char> sealedChunk(cipher.data(), count + ChunkOverhead);
        if (auto written = WriteEnvelopeBytes(sealedChunk, ChunkPosition(chunk), outerTransform,
                                              output, operation);
            !written) {
            return written;
        }
        operation.blockDone();
    }
    return {};
}

Result<UnlockedEnvelope> UnlockedEnvelope::Unlock(const PosixFile& source, std::uint64_t offset,
                                                  std::uint64_t length, std::string_view password,
                                                  const BlockTransform& outerTransform)
{
    if (auto ready = RequireSodium(); !ready) {
        return std::unexpected(ready.error());
    }
    // The envelope is built before the key is known so that readEnvelope and damaged can already
    // name the source and apply the transform.
    UnlockedEnvelope envelope(source.displayPath(), offset, length, outerTransform);
    // The smallest valid envelope is the header plus one chunk holding the full metadata. This
    // check also guarantees that the first chunk's plaintext contains all of the metadata read
    // below.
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
    if (static_cast<std::uint8_t>(header[VersionOffset]) != Version) {
        return std::unexpected(
            envelope.damaged("the sealed envelope has the unknown version " +
                             std::to_string(static_cast<unsigned>(
                                 static_cast<std::uint8_t>(header[VersionOffset])))));
    }
    // The limits come from the file, so they are checked before the costly derivation to keep a
    // damaged header from asking for arbitrary time or memory.
    if (!WithinRange(LimitsOf(header))) {
        return std::unexpected(
            envelope.damaged("the sealed envelope asks for password hashing limits out of range"));
    }

    auto wrappingKey = DeriveWrappingKey(password, header);
    if (!wrappingKey) {
        auto error = wrappingKey.error();
        error.path = source.displayPath();
        return std::unexpected(std::move(error));
    }
    const auto wrapAdditional = WrapAdditionalData(header);
    // A wrong password and a tampered header both fail here, and both are reported as not found
    // with the wrong-password message.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            envelope.m_fileKey.data(), nullptr, nullptr, Bytes(header.data() + WrappedKeyOffset),
            WrappedKeySize, wrapAdditional.data(), wrapAdditional.size(),
            Bytes(header.data() + WrapNonceOffset), wrappingKey->data()) != 0) {
        return std::unexpected(
            EngineError{ErrorKind::NotFound, source.displayPath(), std::string(WrongPassword)});
    }

    // The first chunk is full unless it is also the last one.
    const std::uint64_t streamBytes = length - HeaderSize;
    // The first chunk is read whole: either a full stored chunk, or everything after the header
    // when the envelope is shorter than that.
    const std::size_t firstCipherSize =
        static_cast<std::size_t>(std::min<std::uint64_t>(streamBytes, ChunkSize + ChunkOverhead));
    std::vector<char> cipher(firstCipherSize);
    if (auto read = envelope.readEnvelope(source, HeaderSize, cipher); !read) {
        return std::unexpected(read.error());
    }
    StreamState state{};
    const WipeOnExit wipeState(&state, sizeof state);
    std::vector<char> plain(firstCipherSize - ChunkOverhead);
    const WipeOnExit wipePlain(plain.data(), plain.size());
    const auto firstAdditional = FirstChunkAdditionalData(header);
    unsigned char tag = 0;
    if (crypto_secretstream_xchacha20poly1305_init_pull(
            &state, Bytes(header.data() + StreamHeaderOffset), envelope.m_fileKey.data()) != 0 ||
        crypto_secretstream_xchacha20poly1305_pull(
            &state, Bytes(plain.data()), nullptr, &tag, Bytes(cipher.data()), cipher.size(),
            firstAdditional.data(), firstAdditional.size()) != 0) {
        return std::unexpected(envelope.damaged("the sealed secret fails its integrity check"));
    }

    envelope.m_secretSize = GetLittleEndian(plain.data());
    const auto nameLength = static_cast<std::uint8_t>(plain[8]);
    envelope.m_secretName.assign(plain.data() + 9, nameLength);
    if (const auto problem = SecretNameProblem(envelope.m_secretName); !problem.empty()) {
        return std::unexpected(envelope.damaged("stored " + std::string(problem)));
    }
    // The first test turns away stored sizes larger than the envelope itself. The second requires
    // the exact envelope length, so both missing and extra bytes are rejected.
    if (envelope.m_secretSize > length || EnvelopeSize(envelope.m_secretSize) != length) {
        return std::unexpected(
            envelope.damaged("the sealed secret's size does not match its envelope"));
    }
    return envelope;
}

Status UnlockedEnvelope::writeSecret(const PosixFile& source, PosixFile& output,
                                     OperationContext& operation) const
{
    StreamState state{};
    const WipeOnExit wipeState(&state, sizeof state);
    // Every call starts a new stream from chunk 0, so writeSecret does not depend on the state
    // Unlock used and can run more than once.
    if (crypto_secretstream_xchacha20poly1305_init_pull(
            &state, Bytes(m_header.data() + StreamHeaderOffset), m_fileKey.data()) != 0) {
        return std::unexpected(damaged("the sealed secret fails its integrity check"));
    }
    const auto firstAdditional = FirstChunkAdditionalData(m_header);
    const std::uint64_t plainSize = StreamPlainSize(m_secretSize);
    const std::uint64_t chunks = ChunkCount(plainSize);
    std::vector<char> cipher(ChunkSize + ChunkOverhead);
    std::vector<char> plain(ChunkSize);
    const WipeOnExit wipePlain(plain.data(), plain.size());
    for (std::uint64_t chunk = 0; chunk < chunks; ++chunk) {
        const std::size_t count = ChunkPlainSize(chunk, plainSize);
        const std::span<char> sealedChunk(cipher.data(), count + ChunkOverhead);
        if (auto read = readEnvelope(source, ChunkPosition(chunk), sealedChunk); !read) {
            return read;
        }
        unsigned char tag = 0;
        if (crypto_secretstream_xchacha20poly1305_pull(
                &state, Bytes(plain.data()), nullptr, &tag, Bytes(sealedChunk.data()),
                sealedChunk.size(), chunk == 0 ? firstAdditional.data() : nullptr,
                chunk == 0 ? firstAdditional.size() : 0) != 0) {
            return std::unexpected(damaged("the sealed secret fails its integrity check"));
        }
        const bool last = chunk + 1 == chunks;
        const unsigned char expectedTag = last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                                               : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE;
        // The tag must be FINAL on the last chunk and MESSAGE on every other. This catches a
        // stream that ends early or where a final chunk turns up in the middle.
        if (tag != expectedTag) {
            return std::unexpected(damaged("the sealed secret's chunks are out of order"));
        }
        // The metadata at the start of chunk 0 is not part of the secret, so only the remaining
        // bytes are written.
        const std::size_t skip = chunk == 0 ? MetadataSize : 0;
        if (auto written =
                output.write(std::span<const char>(plain.data() + skip, count - skip), operation);
            !written) {
            return written;
        }
        operation.blockDone();
    }
    return {};
}

Result<SealedHeaderBytes> UnlockedEnvelope::rewrap(std::string_view newPassword,
                                                   const SealingLimits& limits) const
{
    if (auto inRange = RequireRange(limits); !inRange) {
        return std::unexpected(inRange.error());
    }
    // The copy leaves m_header untouched. Only the limits, salt, nonce and wrapped key change, so
    // the caller can write the returned header over the old one and keep every chunk.
    SealedHeaderBytes header = m_header;
    if (auto wrapped = WrapFileKey(m_fileKey, newPassword, limits, header); !wrapped) {
        return std::unexpected(wrapped.error());
    }
    return header;
}

Status UnlockedEnvelope::readEnvelope(const PosixFile& source, std::uint64_t position,
                                      std::span<char> buffer) const
{
    // `position` counts from the envelope start at m_offset. The transform receives that same
    // relative position, matching how SealSecret applied it.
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
    // Every damaged error names the envelope's source file, whatever the reason given.
    return EngineError{ErrorKind::Damaged, m_sourcePath, std::move(reason)};
}

} // namespace zorvane
