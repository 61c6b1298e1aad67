// SPDX-License-Identifier: MIT
#pragma once

namespace zorvane::test {

// Keeps sealed blocks of version 3 quick to make and open in tests: while an object
// lives, every Argon2id derivation at the limits that version fixes runs at libsodium's
// lowest limits instead. Nothing in a block says which limits made it, so a block made
// meanwhile opens only meanwhile. Objects may nest.
//
// Works in a test program linked with zorvane_engine_seams, whose linker options route
// the engine's calls of crypto_pwhash() through FastVersion3Hashing.cpp; the programs
// themselves always derive at the version's limits.
class FastVersion3Hashing
{
public:
    FastVersion3Hashing();
    ~FastVersion3Hashing();
    FastVersion3Hashing(const FastVersion3Hashing&) = delete;
    FastVersion3Hashing& operator=(const FastVersion3Hashing&) = delete;
};

} // namespace zorvane::test
