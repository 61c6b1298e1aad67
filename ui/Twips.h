// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QSize>

namespace zorvane {

// Window layouts are measured in twips; 15 twips make one pixel at 96 dots per inch.
[[nodiscard]] inline int TwipsToPixels(int twips)
{
    return qRound(twips / 15.0);
}

[[nodiscard]] inline QRect TwipsToPixels(int left, int top, int width, int height)
{
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

[[nodiscard]] inline QSize TwipsToPixels(int width, int height)
{
    return {TwipsToPixels(width), TwipsToPixels(height)};
}

} // namespace zorvane
