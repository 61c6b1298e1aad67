// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace zorvane::embed {

inline constexpr std::size_t ShuffleSeedSize = 32;

// The ChaCha20 (IETF) key stream of a 32-byte seed under an all-zero nonce, from block 0
// on, read as bytes or as 64-bit little-endian numbers. Its buffer is wiped on the way out.
class KeyStream
{
public:
    explicit KeyStream(std::span<const unsigned char, ShuffleSeedSize> seed);
    ~KeyStream();
    KeyStream(const KeyStream&) = delete;
    KeyStream& operator=(const KeyStream&) = delete;

    [[nodiscard]] std::uint64_t next();
    void fill(std::span<unsigned char> bytes);

private:
    static constexpr std::size_t BlockBytes = 4096;

    [[nodiscard]] unsigned char nextByte();
    void refill();

    std::array<unsigned char, ShuffleSeedSize> m_seed{};
    std::array<unsigned char, BlockBytes> m_block{};
    std::size_t m_used = BlockBytes;
    std::uint32_t m_counter = 0;
};

// Shuffles `items` by Fisher-Yates, from the last item down: item i trades places with
// item r mod (i + 1), r the next number of the key stream of `seed`.
void KeyedShuffle(std::span<std::uint32_t> items,
                  std::span<const unsigned char, ShuffleSeedSize> seed);

} // namespace zorvane::embed
