// SPDX-License-Identifier: MIT
#pragma once

// The floor that sealing and unsealing are measured against: the same work done the
// plain way, on one thread, with libsodium alone. Sealing reads the secret in 64 KiB
// chunks, derives one key with Argon2id at `limits`, and writes the salt, the stream's
// header and each chunk through crypto_secretstream_xchacha20poly1305. Unsealing
// derives the key first, then reads, decrypts and writes chunk by chunk. Both exit the
// program with a message on any failure.

#include "engine/zorvane/SealingLimits.h"

#include <string_view>

namespace zorvane::bench {

void FloorSeal(std::string_view password, const SealingLimits& limits, int input, int output);
void FloorUnseal(std::string_view password, const SealingLimits& limits, int input, int output);

} // namespace zorvane::bench
