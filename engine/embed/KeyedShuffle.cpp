// SPDX-License-Identifier: MIT
#include "engine/embed/KeyedShuffle.h"

#include <algorithm>
#include <sodium.h>
#include <utility>

namespace zorvane::embed {
namespace {

constexpr std::size_t ChaChaBlock = 64;

} // namespace

static_assert(ShuffleSeedSize == crypto_stream_chacha20_ietf_KEYBYTES);

KeyStream::KeyStream(std::span<const unsigned char, ShuffleSeedSize> seed)
{
    std::ranges::copy(seed, m_seed.begin());
}

KeyStream::~KeyStream()
{
    sodium_memzero(m_seed.data(), m_seed.size());
    sodium_memzero(m_block.data(), m_block.size());
}

std::uint64_t KeyStream::next()
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        value |= std::uint64_t{nextByte()} << (8 * i);
    }
    return value;
}

void KeyStream::fill(std::span<unsigned char> bytes)
{
    for (unsigned char& byte : bytes) {
        byte = nextByte();
    }
}

unsigned char KeyStream::nextByte()
{
    if (m_used == m_block.size()) {
        refill();
    }
    return m_block[m_used++];
}

void KeyStream::refill()
{
    m_block.fill(0);
    const std::array<unsigned char, crypto_stream_chacha20_ietf_NONCEBYTES> nonce{};
    crypto_stream_chacha20_ietf_xor_ic(m_block.data(), m_block.data(), m_block.size(), nonce.data(),
                                       m_counter, m_seed.data());
    m_counter += BlockBytes / ChaChaBlock;
    m_used = 0;
}

void KeyedShuffle(std::span<std::uint32_t> items,
                  std::span<const unsigned char, ShuffleSeedSize> seed)
{
    KeyStream stream(seed);
    for (std::size_t i = items.size(); i-- > 1;) {
        const auto j = static_cast<std::size_t>(stream.next() % (i + 1));
        std::swap(items[i], items[j]);
    }
}

} // namespace zorvane::embed
