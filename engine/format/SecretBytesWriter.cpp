// SPDX-License-Identifier: MIT
#include "engine/format/SecretBytesWriter.h"

#include "engine/format/SealedEnvelopeLayout.h"

#include <algorithm>

namespace zorvane {

SecretBytes SecretBytesIn(std::span<const char> plain, std::uint64_t position,
                          std::uint64_t secretSize)
{
    using sealed::MetadataSize;
    const std::uint64_t secretEnd = MetadataSize + secretSize;
    const std::uint64_t begin = std::clamp<std::uint64_t>(position, MetadataSize, secretEnd);
    const std::uint64_t end =
        std::clamp<std::uint64_t>(position + plain.size(), MetadataSize, secretEnd);
    return {begin - MetadataSize, plain.subspan(static_cast<std::size_t>(begin - position),
                                                static_cast<std::size_t>(end - begin))};
}

std::function<Status(std::span<const char> plain, std::uint64_t position)>
SecretBytesWriter(PosixFile& output, std::uint64_t secretSize, OperationContext& operation)
{
    return [&output, &operation, secretSize](std::span<const char> plain,
                                             std::uint64_t position) -> Status {
        const SecretBytes secret = SecretBytesIn(plain, position, secretSize);
        if (secret.bytes.empty()) {
            return {};
        }
        return output.write(secret.bytes);
    };
}

} // namespace zorvane
