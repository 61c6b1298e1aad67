// SPDX-License-Identifier: MIT
#include "engine/zorvane/SpoolCipher.h"

#include "engine/memory/SodiumLibrary.h"

#include <algorithm>
#include <array>
#include <sodium.h>

namespace zorvane {
namespace {

constexpr std::size_t KeyBytes = crypto_stream_xchacha20_KEYBYTES;
constexpr std::size_t NonceBytes = crypto_stream_xchacha20_NONCEBYTES;
// The keystream comes in blocks of 64 bytes, counted from the spool's start.
constexpr std::uint64_t StreamBlock = 64;

} // namespace

std::shared_ptr<const SpoolCipher> SpoolCipher::Create()
{
    if (!RequireSodium()) {
        return nullptr;
    }
    SodiumBuffer keyAndNonce(KeyBytes + NonceBytes);
    if (!keyAndNonce.valid()) {
        return nullptr;
    }
    randombytes_buf(keyAndNonce.data(), keyAndNonce.size());
    return std::shared_ptr<const SpoolCipher>(new SpoolCipher(std::move(keyAndNonce)));
}

void SpoolCipher::apply(std::span<char> bytes, std::uint64_t position) const
{
    const auto* key = reinterpret_cast<const unsigned char*>(m_keyAndNonce.data());
    const unsigned char* nonce = key + KeyBytes;
    std::uint64_t block = position / StreamBlock;
    // A piece that starts inside a keystream block takes the rest of that block first.
    if (const auto skip = static_cast<std::size_t>(position % StreamBlock);
        skip != 0 && !bytes.empty()) {
        std::array<unsigned char, StreamBlock> keystream{};
        crypto_stream_xchacha20_xor_ic(keystream.data(), keystream.data(), keystream.size(), nonce,
                                       block, key);
        const std::size_t count = std::min(bytes.size(), keystream.size() - skip);
        for (std::size_t i = 0; i < count; ++i) {
            bytes[i] =
                static_cast<char>(static_cast<unsigned char>(bytes[i]) ^ keystream[skip + i]);
        }
        sodium_memzero(keystream.data(), keystream.size());
        bytes = bytes.subspan(count);
        ++block;
    }
    if (!bytes.empty()) {
        auto* data = reinterpret_cast<unsigned char*>(bytes.data());
        crypto_stream_xchacha20_xor_ic(data, data, bytes.size(), nonce, block, key);
    }
}

} // namespace zorvane
