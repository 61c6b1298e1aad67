// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace zorvane {

// A buffer for plain secret bytes in libsodium's guarded memory: locked out of swap
// where the system allows, fenced by inaccessible pages, wiped when freed. Empty when
// the memory could not be had; callers check valid().
class SodiumBuffer
{
public:
    SodiumBuffer() = default; // holds nothing
    explicit SodiumBuffer(std::size_t size);
    SodiumBuffer(SodiumBuffer&& other) noexcept;
    SodiumBuffer& operator=(SodiumBuffer&& other) noexcept;
    SodiumBuffer(const SodiumBuffer&) = delete;
    SodiumBuffer& operator=(const SodiumBuffer&) = delete;
    ~SodiumBuffer();

    [[nodiscard]] bool valid() const { return m_data != nullptr; }
    [[nodiscard]] char* data() const { return m_data; }
    [[nodiscard]] std::size_t size() const { return m_size; }
    [[nodiscard]] std::span<char> span() const { return {m_data, m_size}; }
    [[nodiscard]] std::string_view view() const { return {m_data, m_size}; }

private:
    char* m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace zorvane
