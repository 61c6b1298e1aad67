// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace zorvane {

// 32 bytes of key material that are wiped when the object goes away or is moved from.
class SecretKey
{
public:
    static constexpr std::size_t Size = 32;

    SecretKey() = default;
    SecretKey(SecretKey&& other) noexcept;
    SecretKey& operator=(SecretKey&& other) noexcept;
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    ~SecretKey();

    [[nodiscard]] unsigned char* data() { return m_bytes.data(); }
    [[nodiscard]] const unsigned char* data() const { return m_bytes.data(); }
    [[nodiscard]] std::span<const unsigned char, Size> bytes() const { return m_bytes; }

private:
    void wipe();

    std::array<unsigned char, Size> m_bytes{};
};

} // namespace zorvane
