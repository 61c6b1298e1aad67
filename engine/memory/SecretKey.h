// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <span>

namespace zorvane {

// 32 bytes of key material in libsodium's guarded memory (locked out of swap where the
// system allows, fenced by inaccessible pages), wiped when the object goes away. A
// moved-from key holds nothing. Throws std::bad_alloc when no such memory can be had.
class SecretKey
{
public:
    static constexpr std::size_t Size = 32;

    SecretKey();
    SecretKey(SecretKey&& other) noexcept;
    SecretKey& operator=(SecretKey&& other) noexcept;
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    ~SecretKey();

    [[nodiscard]] unsigned char* data() { return m_bytes; }
    [[nodiscard]] const unsigned char* data() const { return m_bytes; }
    [[nodiscard]] std::span<const unsigned char, Size> bytes() const
    {
        return std::span<const unsigned char, Size>(m_bytes, Size);
    }

private:
    void release();

    unsigned char* m_bytes = nullptr;
};

} // namespace zorvane
