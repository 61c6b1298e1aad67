// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorvane::cli {

// A one-line activity display on stderr for long operations: a spinner and the
// elapsed time, redrawn at most a few times a second and erased at the end. It
// shows nothing when stderr is not a terminal or the input is small.
class ProgressLine
{
public:
    static constexpr std::uint64_t MinimumInputSize = 8 * 1024 * 1024;

    ProgressLine(std::string_view label, std::uint64_t inputSize);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine();

    // Called after every block of file work.
    void tick();

private:
    void draw();

    using Clock = std::chrono::steady_clock;

    std::string m_label;
    bool m_enabled = false;
    bool m_drawn = false;
    Clock::time_point m_start = Clock::now();
    Clock::time_point m_lastDraw{};
};

} // namespace zorvane::cli
