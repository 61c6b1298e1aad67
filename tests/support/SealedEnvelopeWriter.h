// SPDX-License-Identifier: MIT
#pragma once

// Writers of sealed envelopes of versions 1 and 2, which the engine only reads: tests,
// benchmarks and the fuzzer make such envelopes with these.

#include "engine/format/SealedEnvelope.h"
#include "engine/io/BufferedCopy.h"
#include "engine/work/OperationContext.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/PosixFile.h"
#include "engine/zorvane/SealingLimits.h"

#include <cstdint>
#include <string_view>

namespace zorvane::test {

// Appends the envelope of the first `secretSize` bytes of `secret` to `output`, each
// block passed through `outerTransform` (given its position in the envelope) before it
// is written. Refused for a name that cannot be stored or written back, or for limits
// out of range. Reads and writes blocks of 1 MiB on a second thread while this one
// encrypts, and hashes the password on a third meanwhile (the header goes in last);
// memory use is a few such blocks besides the password hashing's, whatever the size
// of the secret. On failure `output` holds a part and must be discarded.
[[nodiscard]] Status SealSecret(const PosixFile& secret, std::uint64_t secretSize,
                                std::string_view secretName, std::string_view password,
                                const SealingLimits& limits, PosixFile& output,
                                OperationContext& operation,
                                const BlockTransform& outerTransform = {});

// Appends to `output` a new envelope of the secret in `envelope` (unlocked from
// `source`) in version 2: a fresh file key and stream, wrapped under `newPassword` at
// `limits`, each block passed through the outer transform `envelope` was read with.
// Every chunk of the old envelope is decrypted and authenticated on the way, while the
// new password is hashed beside it; Damaged when one fails, and `output` then holds a
// part and must be discarded.
[[nodiscard]] Status ResealEnvelope(const UnlockedEnvelope& envelope, const PosixFile& source,
                                    std::string_view newPassword, const SealingLimits& limits,
                                    PosixFile& output, OperationContext& operation);

} // namespace zorvane::test
