#pragma once

#include <cstdint>

namespace zorvane {

// Argon2id cost of one password guess; stored in every sealed envelope so that it can
// be raised later without breaking older files.
struct SealingLimits
{
    std::uint64_t opsLimit = 0;
    std::uint64_t memLimit = 0; // bytes
};

// libsodium's MODERATE limits (3 passes over 256 MiB): about one second per guess;
// bench/ measures it on the machine at hand.
inline constexpr SealingLimits DefaultSealingLimits{3, 256ULL * 1024 * 1024};
// The cheapest limits Argon2id accepts; only tests use them, to stay fast.
inline constexpr SealingLimits LowestSealingLimits{1, 8192};
// The most an envelope may ask for, so that a crafted file cannot make a reader
// allocate or compute without bound.
inline constexpr SealingLimits HighestSealingLimits{16, 1024ULL * 1024 * 1024};

} // namespace zorvane
