// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zorvane {

// XORs data with a repeating key, data[i] ^= key[(offset + i) % key.size()], a whole
// vector lane at a time: the key is laid out once as a pattern several KiB long whose
// length is a multiple of the key's, so every stretch of data meets a straight run of
// key bytes and the inner loop never wraps the key index.
class RepeatingKeyXor
{
public:
    explicit RepeatingKeyXor(std::string_view key);
    RepeatingKeyXor(const RepeatingKeyXor&) = delete;
    RepeatingKeyXor& operator=(const RepeatingKeyXor&) = delete;
    // The pattern is the key many times over: wiped, as the key is.
    ~RepeatingKeyXor();

    // `data[0]` is byte `offset` of the whole piece. An empty key changes nothing.
    void apply(std::span<char> data, std::uint64_t offset) const;

private:
    std::size_t m_keySize = 0;
    std::size_t m_period = 0; // a multiple of the key size
    // The key repeated over m_period + m_keySize bytes, so a run of m_period bytes
    // can start at any key position.
    std::vector<unsigned char> m_pattern;
};

} // namespace zorvane
