// SPDX-License-Identifier: MIT
#include "engine/format/RepeatingKeyXor.h"

#include <algorithm>
#include <cstring>
#include <sodium.h>

namespace zorvane {

namespace {

// Long enough that the per-run overhead vanishes, small enough to stay in L1 cache.
constexpr std::size_t MinimumPeriod = 4096;

// Thirty-two bytes as one value; the compiler maps it onto the machine's vector
// registers (two SSE2 registers, or one AVX2 register in the AVX2 clone below).
using Lane = unsigned char __attribute__((vector_size(32)));

// Built twice, and the loader picks the AVX2 build on processors that have it.
__attribute__((target_clones("avx2", "default"))) void
XorRun(unsigned char* data, const unsigned char* pattern, std::size_t length)
{
    std::size_t i = 0;
    for (; i + sizeof(Lane) <= length; i += sizeof(Lane)) {
        Lane d;
        Lane p;
        std::memcpy(&d, data + i, sizeof(Lane));
        std::memcpy(&p, pattern + i, sizeof(Lane));
        d ^= p;
        std::memcpy(data + i, &d, sizeof(Lane));
    }
    for (; i < length; ++i) {
        data[i] ^= pattern[i];
    }
}

} // namespace

RepeatingKeyXor::RepeatingKeyXor(std::string_view key)
    : m_keySize(key.size())
{
    if (m_keySize == 0) {
        return;
    }
    m_period = (MinimumPeriod + m_keySize - 1) / m_keySize * m_keySize;
    m_pattern.resize(m_period + m_keySize);
    for (std::size_t i = 0; i < m_pattern.size(); ++i) {
        m_pattern[i] = static_cast<unsigned char>(key[i % m_keySize]);
    }
}

RepeatingKeyXor::~RepeatingKeyXor()
{
    sodium_memzero(m_pattern.data(), m_pattern.size());
}

void RepeatingKeyXor::apply(std::span<char> data, std::uint64_t offset) const
{
    if (m_keySize == 0) {
        return;
    }
    const unsigned char* run = m_pattern.data() + offset % m_keySize;
    auto* bytes = reinterpret_cast<unsigned char*>(data.data());
    std::size_t done = 0;
    while (done < data.size()) {
        const std::size_t length = std::min(data.size() - done, m_period);
        XorRun(bytes + done, run, length);
        done += length;
    }
}

} // namespace zorvane
