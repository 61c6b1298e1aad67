// SPDX-License-Identifier: MIT
#include "engine/zorvane/SodiumBuffer.h"

#include <sodium.h>
#include <utility>

namespace zorvane {

// sodium_malloc() aborts the process unless the library was started first.
SodiumBuffer::SodiumBuffer(std::size_t size)
    : m_data(sodium_init() >= 0 ? static_cast<char*>(sodium_malloc(size)) : nullptr)
    , m_size(m_data != nullptr ? size : 0)
{}

SodiumBuffer::SodiumBuffer(SodiumBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
{}

SodiumBuffer& SodiumBuffer::operator=(SodiumBuffer&& other) noexcept
{
    if (this != &other) {
        sodium_free(m_data);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

SodiumBuffer::~SodiumBuffer()
{
    sodium_free(m_data); // wipes first; accepts nullptr
}

} // namespace zorvane
