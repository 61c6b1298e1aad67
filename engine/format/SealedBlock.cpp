// SPDX-License-Identifier: MIT
#include "engine/format/SealedBlock.h"

#include "engine/format/RepeatingKeyXor.h"

namespace zorvane {

std::string_view SealedBlockKey()
{
    // Public on purpose, and the same in every copy: this layer only makes the envelope
    // an ordinary hidden block. It must never be keyed by the password, since the XOR
    // layer gives its key away to anyone who reads the file, and with it the password;
    // the password only ever reaches Argon2id. The "::" unscrambles to a NUL byte, so
    // no accepted password has this key as its scramble.
    return "zorvane sealed block::public key";
}

BlockTransform SealedBlockTransform()
{
    static const RepeatingKeyXor outerCipher(SealedBlockKey());
    return
        [](std::span<char> block, std::uint64_t position) { outerCipher.apply(block, position); };
}

bool IsSealedBlock(const HideHeader& header)
{
    return header.secretName == SealedBlockName;
}

} // namespace zorvane
