// SPDX-License-Identifier: MIT
#include "engine/format/SealedEnvelopeStream.h"

#include "engine/password/PasswordKey.h"

#include <cstring>
#include <span>

namespace zorvane::sealed {

unsigned char* Bytes(char* data)
{
    return reinterpret_cast<unsigned char*>(data);
}

const unsigned char* Bytes(const char* data)
{
    return reinterpret_cast<const unsigned char*>(data);
}

void PutLittleEndian(char* at, std::uint64_t value)
{
    for (std::size_t i = 0; i < 8; ++i) {
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

std::uint64_t GetLittleEndian(const char* at)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    }
    return value;
}

bool WithinRange(const SealingLimits& limits)
{
    return limits.opsLimit >= LowestSealingLimits.opsLimit &&
           limits.opsLimit <= HighestSealingLimits.opsLimit &&
           limits.memLimit >= LowestSealingLimits.memLimit &&
           limits.memLimit <= HighestSealingLimits.memLimit;
}

SealingLimits LimitsOf(const SealedHeaderBytes& header)
{
    return {GetLittleEndian(header.data() + OpsLimitOffset),
            GetLittleEndian(header.data() + MemLimitOffset)};
}

WrapData WrapAdditionalData(const SealedHeaderBytes& header)
{
    WrapData data{};
    std::memcpy(data.data(), header.data(), WrappedKeyOffset);
    std::memcpy(data.data() + WrappedKeyOffset, header.data() + StreamHeaderOffset,
                StreamHeaderSize);
    return data;
}

FirstChunkData FirstChunkAdditionalData(const SealedHeaderBytes& header)
{
    FirstChunkData data{};
    std::memcpy(data.data(), header.data(), OpsLimitOffset);
    std::memcpy(data.data() + OpsLimitOffset, header.data() + StreamHeaderOffset, StreamHeaderSize);
    return data;
}

Result<SecretKey> DeriveWrappingKey(std::string_view password, const SealedHeaderBytes& header)
{
    return DerivePasswordKey(
        password,
        std::span<const unsigned char, SaltSize>(Bytes(header.data() + SaltOffset), SaltSize),
        LimitsOf(header));
}

} // namespace zorvane::sealed
