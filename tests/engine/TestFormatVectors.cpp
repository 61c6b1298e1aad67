// SPDX-License-Identifier: MIT
// The test vectors of docs/format.md: the engine reads each one back and writes the
// ordinary one byte for byte, and each is also opened by the document's own steps,
// written here without the engine, so that the document is checked as well.
#include "EngineTest.h"
#include "engine/zorvane/GuardedPassword.h"
#include "engine/zorvane/HiddenCarrier.h"
#include "engine/zorvane/HideFormat.h"

#include <algorithm>
#include <cstdint>
#include <sodium.h>
#include <string>
#include <vector>

namespace zorvane::test {
namespace {

struct FormatVector
{
    std::string_view folder;
    std::string_view secretName;
    bool sealed;
};

constexpr FormatVector OrdinaryVector{"ordinary", "note.txt", false};
constexpr FormatVector SealedV2Vector{"sealed-v2", "letter.txt", true};

constexpr std::string_view Marker = "Zrv-HiddenBlock/Marker-v1";
constexpr std::string_view PublicKey = "zorvane sealed block::public key";
constexpr std::size_t HeaderSize = 90;

std::string VectorFile(const FormatVector& vector, std::string_view name)
{
    return std::string(ZORVANE_TEST_VECTORS) + "/" + std::string(vector.folder) + "/" +
           std::string(name);
}

std::string VectorBytes(const FormatVector& vector, std::string_view name)
{
    return ReadWholeFile(VectorFile(vector, name));
}

std::string XorWithKey(std::string data, std::string_view key)
{
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>(data[i] ^ key[i % key.size()]);
    }
    return data;
}

// The header as the document builds it: fields, NUL bytes up to 88, CR LF.
std::string PlainHeader(std::string_view name, std::uint64_t size)
{
    std::string header =
        std::string(Marker) + "*" + std::string(name) + "*" + std::to_string(size) + "*be encryt*";
    header.resize(HeaderSize - 2, '\0');
    return header + "\r\n";
}

const unsigned char* Bytes(const std::string& text, std::size_t offset = 0)
{
    return reinterpret_cast<const unsigned char*>(text.data() + offset);
}

std::uint64_t LittleEndian64(const std::string& text, std::size_t offset)
{
    std::uint64_t value = 0;
    for (std::size_t i = 8; i-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(text[offset + i]);
    }
    return value;
}

using FormatVectorsTest = EngineTest;

TEST_F(FormatVectorsTest, HidingTheOrdinaryVectorGivesTheExpectedFileByteForByte)
{
    const std::string secret =
        write(OrdinaryVector.secretName, VectorBytes(OrdinaryVector, OrdinaryVector.secretName));
    const std::string carrier = write("carrier.bmp", VectorBytes(OrdinaryVector, "carrier.bmp"));
    const auto password = GuardedPassword::Copy(VectorBytes(OrdinaryVector, "password.txt"));
    ASSERT_TRUE(password);

    const std::string target = file("target.bmp");
    const auto hidden =
        HideFormat::Ordinary().hideFile(secret, carrier, target, *password, context());
    ASSERT_TRUE(hidden) << hidden.error().message();
    EXPECT_EQ(ReadWholeFile(target), VectorBytes(OrdinaryVector, "expected.bmp"));
}

TEST_F(FormatVectorsTest, VectorsUnhideUnderTheirStoredNames)
{
    for (const FormatVector& vector : {OrdinaryVector, SealedV2Vector}) {
        SCOPED_TRACE(vector.folder);
        const std::string target =
            write(std::string(vector.folder) + ".bmp", VectorBytes(vector, "expected.bmp"));
        const std::string secret = VectorBytes(vector, vector.secretName);
        const auto password = GuardedPassword::Copy(VectorBytes(vector, "password.txt"));
        ASSERT_TRUE(password);

        auto opened = HiddenCarrier::Open(target, *password, context());
        ASSERT_TRUE(opened) << opened.error().message();
        EXPECT_EQ(opened->info().secretName, vector.secretName);
        EXPECT_EQ(opened->info().secretSize, secret.size());
        EXPECT_EQ(opened->info().sealed, vector.sealed);
        ASSERT_TRUE(opened->verifyIntegrity(context()));
        const auto unhidden = opened->unhide(context());
        ASSERT_TRUE(unhidden) << unhidden.error().message();
        EXPECT_EQ(*unhidden, file("!" + std::string(vector.secretName)));
        EXPECT_EQ(ReadWholeFile(*unhidden), secret);
    }
}

TEST_F(FormatVectorsTest, OrdinaryVectorOpensByTheDocumentedSteps)
{
    const std::string target = VectorBytes(OrdinaryVector, "expected.bmp");
    const std::string carrier = VectorBytes(OrdinaryVector, "carrier.bmp");
    const std::string secret = VectorBytes(OrdinaryVector, OrdinaryVector.secretName);
    std::string key = VectorBytes(OrdinaryVector, "password.txt");
    for (std::size_t i = 1; i < key.size(); ++i) {
        key[i] = static_cast<char>(key[i - 1] ^ key[i]);
    }
    EXPECT_EQ(key, "\x4b\x88\x2c\x58\x22\x41\x29\x4c\x22\x16\x24");

    ASSERT_EQ(target.size(), carrier.size() + secret.size() + HeaderSize);
    EXPECT_EQ(XorWithKey(target.substr(target.size() - HeaderSize), key),
              PlainHeader(OrdinaryVector.secretName, secret.size()));
    EXPECT_EQ(XorWithKey(target.substr(carrier.size(), secret.size()), key), secret);
    EXPECT_EQ(target.substr(0, carrier.size()), carrier);
}

TEST_F(FormatVectorsTest, SealedV2VectorOpensByTheDocumentedSteps)
{
    ASSERT_GE(sodium_init(), 0);
    const std::string target = VectorBytes(SealedV2Vector, "expected.bmp");
    const std::string carrier = VectorBytes(SealedV2Vector, "carrier.bmp");
    const std::string secret = VectorBytes(SealedV2Vector, SealedV2Vector.secretName);
    const std::string password = VectorBytes(SealedV2Vector, "password.txt");

    // The outer layer: an ordinary block named "sealed" under the public key.
    constexpr std::uint64_t EnvelopeSize = 137 + 65536 + 2 * 17;
    ASSERT_EQ(target.size(), carrier.size() + EnvelopeSize + HeaderSize);
    EXPECT_EQ(XorWithKey(target.substr(target.size() - HeaderSize), PublicKey),
              PlainHeader("sealed", EnvelopeSize));
    EXPECT_EQ(target.substr(0, carrier.size()), carrier);
    const std::string envelope = XorWithKey(target.substr(carrier.size(), EnvelopeSize), PublicKey);

    ASSERT_EQ(envelope.substr(0, 9), std::string("ZRVSEAL\0\x02", 9));
    const std::uint64_t opsLimit = LittleEndian64(envelope, 9);
    const std::uint64_t memLimit = LittleEndian64(envelope, 17);
    EXPECT_EQ(opsLimit, 1U);
    EXPECT_EQ(memLimit, 8192U);

    unsigned char wrappingKey[32];
    ASSERT_EQ(crypto_pwhash(wrappingKey, sizeof wrappingKey, password.data(), password.size(),
                            Bytes(envelope, 25), opsLimit, memLimit, crypto_pwhash_ALG_ARGON2ID13),
              0);
    const std::string wrapData = envelope.substr(0, 65) + envelope.substr(113, 24);
    unsigned char fileKey[32];
    ASSERT_EQ(crypto_aead_xchacha20poly1305_ietf_decrypt(
                  fileKey, nullptr, nullptr, Bytes(envelope, 65), 48, Bytes(wrapData),
                  wrapData.size(), Bytes(envelope, 41), wrappingKey),
              0);

    crypto_secretstream_xchacha20poly1305_state state;
    ASSERT_EQ(
        crypto_secretstream_xchacha20poly1305_init_pull(&state, Bytes(envelope, 113), fileKey), 0);
    const std::string firstChunkData = envelope.substr(0, 9) + envelope.substr(113, 24);
    std::string plain;
    std::vector<unsigned char> tags;
    for (std::size_t at = 137; at < envelope.size();) {
        const std::size_t chunkSize = std::min<std::size_t>(envelope.size() - at, 65536 + 17);
        std::string chunk(chunkSize - 17, '\0');
        unsigned char tag = 0;
        ASSERT_EQ(crypto_secretstream_xchacha20poly1305_pull(
                      &state, reinterpret_cast<unsigned char*>(chunk.data()), nullptr, &tag,
                      Bytes(envelope, at), chunkSize, at == 137 ? Bytes(firstChunkData) : nullptr,
                      at == 137 ? firstChunkData.size() : 0),
                  0)
            << "chunk at " << at;
        plain += chunk;
        tags.push_back(tag);
        at += chunkSize;
    }
    sodium_memzero(wrappingKey, sizeof wrappingKey);
    sodium_memzero(fileKey, sizeof fileKey);

    EXPECT_EQ(tags, (std::vector<unsigned char>{crypto_secretstream_xchacha20poly1305_TAG_MESSAGE,
                                                crypto_secretstream_xchacha20poly1305_TAG_FINAL}));
    ASSERT_EQ(plain.size(), 65536U);
    EXPECT_EQ(LittleEndian64(plain, 0), secret.size());
    EXPECT_EQ(plain.substr(9, static_cast<unsigned char>(plain[8])), SealedV2Vector.secretName);
    EXPECT_EQ(plain.substr(264, secret.size()), secret);
    EXPECT_EQ(plain.find_first_not_of('\0', 264 + secret.size()), std::string::npos);
}

} // namespace
} // namespace zorvane::test
