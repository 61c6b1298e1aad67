// SPDX-License-Identifier: MIT
#include "engine/memory/SecretKey.h"

#include <new>
#include <sodium.h>
#include <utility>

namespace zorvane {

SecretKey::SecretKey()
{
    // sodium_malloc needs the library started; starting it twice is harmless.
    static const bool started = sodium_init() >= 0;
    m_bytes = started ? static_cast<unsigned char*>(sodium_malloc(Size)) : nullptr;
    if (m_bytes == nullptr) {
        throw std::bad_alloc();
    }
    sodium_memzero(m_bytes, Size);
}

SecretKey::SecretKey(SecretKey&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, nullptr))
{}

SecretKey& SecretKey::operator=(SecretKey&& other) noexcept
{
    if (this != &other) {
        release();
        m_bytes = std::exchange(other.m_bytes, nullptr);
    }
    return *this;
}

SecretKey::~SecretKey()
{
    release();
}

void SecretKey::release()
{
    sodium_free(m_bytes); // wipes; takes nullptr
    m_bytes = nullptr;
}

} // namespace zorvane
