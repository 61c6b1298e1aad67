// SPDX-License-Identifier: MIT
#include "tests/support/FastVersion3Hashing.h"

#include "engine/format/SealedVersion3Layout.h"
#include "engine/zorvane/SealingLimits.h"

#include <atomic>
#include <cstddef>

// The linker's --wrap turns the program's calls of crypto_pwhash into calls of
// __wrap_crypto_pwhash and names libsodium's own function __real_crypto_pwhash.
extern "C" {
int __real_crypto_pwhash(unsigned char* out, unsigned long long outSize, const char* password,
                         unsigned long long passwordSize, const unsigned char* salt,
                         unsigned long long opsLimit, std::size_t memLimit, int algorithm);
int __wrap_crypto_pwhash(unsigned char* out, unsigned long long outSize, const char* password,
                         unsigned long long passwordSize, const unsigned char* salt,
                         unsigned long long opsLimit, std::size_t memLimit, int algorithm);
}

namespace {

// Derivations run on worker threads too.
std::atomic<int> g_alive{0};

} // namespace

extern "C" int __wrap_crypto_pwhash(unsigned char* out, unsigned long long outSize,
                                    const char* password, unsigned long long passwordSize,
                                    const unsigned char* salt, unsigned long long opsLimit,
                                    std::size_t memLimit, int algorithm)
{
    using namespace zorvane;
    const bool version3 =
        opsLimit == sealed::v3::Limits.opsLimit && memLimit == sealed::v3::Limits.memLimit;
    if (g_alive.load() > 0 && version3) {
        opsLimit = LowestSealingLimits.opsLimit;
        memLimit = static_cast<std::size_t>(LowestSealingLimits.memLimit);
    }
    return __real_crypto_pwhash(out, outSize, password, passwordSize, salt, opsLimit, memLimit,
                                algorithm);
}

namespace zorvane::test {

FastVersion3Hashing::FastVersion3Hashing()
{
    ++g_alive;
}

FastVersion3Hashing::~FastVersion3Hashing()
{
    --g_alive;
}

} // namespace zorvane::test
