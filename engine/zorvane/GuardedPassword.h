// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/Error.h"
#include "engine/zorvane/SodiumBuffer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zorvane {

// A password's UTF-8 bytes in libsodium's guarded memory, wiped when the object goes.
// Front ends copy what the user typed into one as soon as they have it and pass it by
// reference; only the engine turns it into a key. A NUL follows the bytes, for the C
// libraries that want one.
class GuardedPassword
{
public:
    // Nothing when guarded memory could not be had.
    [[nodiscard]] static std::optional<GuardedPassword> Copy(std::string_view text);
    // `size` bytes to be filled through data(), all NUL until then.
    [[nodiscard]] static std::optional<GuardedPassword> Blank(std::size_t size);
    // The UTF-8 form of UTF-16 text, as a toolkit's text field holds it, made straight in
    // guarded memory; an unpaired surrogate becomes U+FFFD.
    [[nodiscard]] static std::optional<GuardedPassword> FromUtf16(std::u16string_view text);

    [[nodiscard]] std::string_view text() const { return {m_buffer.data(), m_size}; }
    [[nodiscard]] const char* c_str() const { return m_buffer.data(); }
    [[nodiscard]] char* data() { return m_buffer.data(); }
    [[nodiscard]] std::size_t size() const { return m_size; }
    [[nodiscard]] bool empty() const { return m_size == 0; }

    [[nodiscard]] bool operator==(const GuardedPassword& other) const;

private:
    GuardedPassword(SodiumBuffer buffer, std::size_t size)
        : m_buffer(std::move(buffer))
        , m_size(size)
    {}

    SodiumBuffer m_buffer;
    std::size_t m_size = 0;
};

// Refuses an empty password, which would leave the data as it is; `path` names the
// file the operation was for.
[[nodiscard]] Status RefuseEmptyPassword(const GuardedPassword& password, const std::string& path);

// Overwrites `size` bytes at `data` so that the optimiser cannot drop the writes: for the
// copy of a typed password that a toolkit hands out.
void WipeBytes(void* data, std::size_t size);

} // namespace zorvane
