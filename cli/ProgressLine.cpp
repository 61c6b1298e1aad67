// SPDX-License-Identifier: MIT
#include "ProgressLine.h"

#include <array>
#include <cstdio>
#include <unistd.h>

namespace zorvane::cli {
namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(200);
constexpr std::array<char, 4> Spinner{'|', '/', '-', '\\'};

} // namespace

ProgressLine::ProgressLine(std::string_view label, std::uint64_t inputSize)
    : m_label(label)
    , m_enabled(inputSize > MinimumInputSize && isatty(STDERR_FILENO) != 0)
{}

ProgressLine::~ProgressLine()
{
    if (m_drawn) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
}

void ProgressLine::tick()
{
    if (!m_enabled) {
        return;
    }
    const auto now = Clock::now();
    if (m_drawn && now - m_lastDraw < RedrawInterval) {
        return;
    }
    m_lastDraw = now;
    draw();
}

void ProgressLine::draw()
{
    const auto elapsed = std::chrono::duration<double>(Clock::now() - m_start).count();
    const char spin = Spinner[(m_lastDraw - m_start) / RedrawInterval % Spinner.size()];
    std::fprintf(stderr, "\r\033[K%s %c %.1f s", m_label.c_str(), spin, elapsed);
    std::fflush(stderr);
    m_drawn = true;
}

} // namespace zorvane::cli
