// SPDX-License-Identifier: MIT
#include "engine/format/SecretBytesWriter.h"

#include "engine/format/SealedEnvelopeLayout.h"

#include <algorithm>

namespace zorvane {

std::function<Status(std::span<const char> plain, std::uint64_t position)>
SecretBytesWriter(PosixFile& output, std::uint64_t secretSize, OperationContext& operation)
{
    using sealed::MetadataSize;
    const std::uint64_t secretEnd = MetadataSize + secretSize;
    return [&output, &operation, secretEnd](std::span<const char> plain,
                                            std::uint64_t position) -> Status {
        const std::uint64_t begin = std::clamp<std::uint64_t>(position, MetadataSize, secretEnd);
        const std::uint64_t end =
            std::clamp<std::uint64_t>(position + plain.size(), MetadataSize, secretEnd);
        if (begin == end) {
            return {};
        }
        return output.write(plain.subspan(static_cast<std::size_t>(begin - position),
                                          static_cast<std::size_t>(end - begin)));
    };
}

} // namespace zorvane
