// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace zorvane {

// Argon2id cost of one password guess. Envelopes of versions 1 and 2 store it; version 3
// fixes it (sealed::v3::Limits), since nothing may be read before the key is derived.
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
// The most an envelope may ask for: a reader refuses more before it derives anything,
// so that a crafted file costs at most a few seconds and 1 GiB per open.
inline constexpr SealingLimits HighestSealingLimits{4, 1024ULL * 1024 * 1024};

// Each limit the larger of the two, so that a new password never makes a file cheaper
// to attack than it was.
[[nodiscard]] constexpr SealingLimits LargerLimits(const SealingLimits& a, const SealingLimits& b)
{
    return {a.opsLimit > b.opsLimit ? a.opsLimit : b.opsLimit,
            a.memLimit > b.memLimit ? a.memLimit : b.memLimit};
}

} // namespace zorvane
