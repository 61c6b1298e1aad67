// SPDX-License-Identifier: MIT
#include "SealFloor.h"

#include "engine/format/SealedEnvelopeLayout.h"

#include <cstdio>
#include <cstdlib>
#include <sodium.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace zorvane::bench {

namespace {

using sealed::ChunkSize;
constexpr std::size_t Overhead = crypto_secretstream_xchacha20poly1305_ABYTES;
constexpr std::size_t HeaderSize = crypto_secretstream_xchacha20poly1305_HEADERBYTES;
constexpr std::size_t SaltSize = crypto_pwhash_SALTBYTES;
constexpr std::size_t KeySize = crypto_secretstream_xchacha20poly1305_KEYBYTES;

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "seal floor: %s\n", what.c_str());
    std::exit(1);
}

// Reads up to `count` bytes, fewer only at the end of the file.
std::size_t ReadFully(int descriptor, unsigned char* data, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(descriptor, data + done, count - done);
        if (got < 0) {
            Fail("cannot read");
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void WriteFully(int descriptor, const unsigned char* data, std::size_t count)
{
    while (count > 0) {
        const ssize_t put = ::write(descriptor, data, count);
        if (put < 0) {
            Fail("cannot write");
        }
        data += put;
        count -= static_cast<std::size_t>(put);
    }
}

void Derive(unsigned char (&key)[KeySize], std::string_view password,
            const unsigned char (&salt)[SaltSize], const SealingLimits& limits)
{
    if (crypto_pwhash(key, KeySize, password.data(), password.size(), salt, limits.opsLimit,
                      limits.memLimit, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        Fail("Argon2id ran out of memory");
    }
}

} // namespace

void FloorSeal(std::string_view password, const SealingLimits& limits, int in, int out)
{
    unsigned char salt[SaltSize];
    randombytes_buf(salt, sizeof salt);
    unsigned char key[KeySize];
    Derive(key, password, salt, limits);
    unsigned char header[HeaderSize];
    crypto_secretstream_xchacha20poly1305_state state;
    crypto_secretstream_xchacha20poly1305_init_push(&state, header, key);
    WriteFully(out, salt, sizeof salt);
    WriteFully(out, header, sizeof header);
    std::vector<unsigned char> plain(ChunkSize);
    std::vector<unsigned char> cipher(ChunkSize + Overhead);
    // A short chunk (possibly empty) is the last and carries the final tag.
    while (true) {
        const std::size_t count = ReadFully(in, plain.data(), ChunkSize);
        const bool last = count < ChunkSize;
        crypto_secretstream_xchacha20poly1305_push(
            &state, cipher.data(), nullptr, plain.data(), count, nullptr, 0,
            last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : 0);
        WriteFully(out, cipher.data(), count + Overhead);
        if (last) {
            break;
        }
    }
    sodium_memzero(key, sizeof key);
}

void FloorUnseal(std::string_view password, const SealingLimits& limits, int in, int out)
{
    unsigned char salt[SaltSize];
    unsigned char header[HeaderSize];
    if (ReadFully(in, salt, sizeof salt) != sizeof salt ||
        ReadFully(in, header, sizeof header) != sizeof header) {
        Fail("the input is too short");
    }
    unsigned char key[KeySize];
    Derive(key, password, salt, limits);
    crypto_secretstream_xchacha20poly1305_state state;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&state, header, key) != 0) {
        Fail("bad stream header");
    }
    std::vector<unsigned char> cipher(ChunkSize + Overhead);
    std::vector<unsigned char> plain(ChunkSize);
    unsigned char tag = 0;
    while (tag != crypto_secretstream_xchacha20poly1305_TAG_FINAL) {
        const std::size_t count = ReadFully(in, cipher.data(), cipher.size());
        unsigned long long opened = 0;
        if (count < Overhead ||
            crypto_secretstream_xchacha20poly1305_pull(&state, plain.data(), &opened, &tag,
                                                       cipher.data(), count, nullptr, 0) != 0) {
            Fail("the stream does not authenticate");
        }
        WriteFully(out, plain.data(), static_cast<std::size_t>(opened));
    }
    sodium_memzero(key, sizeof key);
}

} // namespace zorvane::bench
