// SPDX-License-Identifier: MIT
#include "engine/embed/ChangeCosts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zorvane::embed {
namespace {

// Guards the inversions against a flat area's zero.
constexpr float Flat = 1e-10F;

// Mirrors an index that runs over an edge back into [0, size).
std::size_t Mirror(std::ptrdiff_t at, std::size_t size)
{
    const auto last = static_cast<std::ptrdiff_t>(size) - 1;
    if (last <= 0) {
        return 0;
    }
    while (at < 0 || at > last) {
        at = at < 0 ? -at - 1 : 2 * last - at + 1;
    }
    return static_cast<std::size_t>(at);
}

// Mean over a square of side 2 * radius + 1 around each point of a `height` x `width`
// plane, edges mirrored; separable running sums, so each point costs the same.
void BoxMean(std::vector<float>& plane, std::size_t height, std::size_t width, int radius)
{
    const std::size_t side = 2 * static_cast<std::size_t>(radius) + 1;
    std::vector<float> line;
    auto pass = [&](std::size_t lines, std::size_t length, auto at) {
        line.resize(length);
        for (std::size_t l = 0; l < lines; ++l) {
            double sum = 0;
            for (int d = -radius; d <= radius; ++d) {
                sum += at(l, Mirror(d, length));
            }
            for (std::size_t i = 0; i < length; ++i) {
                line[i] = static_cast<float>(sum / static_cast<double>(side));
                const auto leaving = static_cast<std::ptrdiff_t>(i) - radius;
                const auto coming = static_cast<std::ptrdiff_t>(i) + radius + 1;
                sum += at(l, Mirror(coming, length)) - at(l, Mirror(leaving, length));
            }
            for (std::size_t i = 0; i < length; ++i) {
                at(l, i) = line[i];
            }
        }
    };
    pass(height, width, [&](std::size_t row, std::size_t column) -> float& {
        return plane[row * width + column];
    });
    pass(width, height, [&](std::size_t column, std::size_t row) -> float& {
        return plane[row * width + column];
    });
}

} // namespace

std::vector<float> HillCosts(const std::vector<std::int32_t>& values, const PixelPlanes& planes)
{
    constexpr int KB[3][3] = {{-1, 2, -1}, {2, -4, 2}, {-1, 2, -1}};
    std::vector<float> costs(planes.count());
    const std::size_t area = planes.height * planes.width;
    std::vector<float> plane(area);
    for (std::size_t p = 0; p < planes.planes; ++p) {
        const std::int32_t* source = values.data() + p * area;
        for (std::size_t row = 0; row < planes.height; ++row) {
            for (std::size_t column = 0; column < planes.width; ++column) {
                std::int64_t residual = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    const std::size_t y =
                        Mirror(static_cast<std::ptrdiff_t>(row) + dy, planes.height);
                    for (int dx = -1; dx <= 1; ++dx) {
                        const std::size_t x =
                            Mirror(static_cast<std::ptrdiff_t>(column) + dx, planes.width);
                        residual += KB[dy + 1][dx + 1] * std::int64_t{source[y * planes.width + x]};
                    }
                }
                plane[row * planes.width + column] = static_cast<float>(std::llabs(residual));
            }
        }
        BoxMean(plane, planes.height, planes.width, 1);
        for (float& value : plane) {
            value = 1.0F / (value + Flat);
        }
        BoxMean(plane, planes.height, planes.width, 7);
        std::ranges::copy(plane, costs.begin() + static_cast<std::ptrdiff_t>(p * area));
    }
    return costs;
}

std::vector<float> LocalVarianceCosts(const std::vector<std::int32_t>& values,
                                      const PixelPlanes& channels)
{
    std::vector<float> costs(channels.count());
    const std::size_t length = channels.width;
    std::vector<float> line(length);
    for (std::size_t c = 0; c < channels.planes; ++c) {
        const std::int32_t* source = values.data() + c * length;
        for (std::size_t i = 0; i < length; ++i) {
            const auto at = static_cast<std::ptrdiff_t>(i);
            const std::int64_t difference = 2 * std::int64_t{source[i]} -
                                            source[Mirror(at - 1, length)] -
                                            source[Mirror(at + 1, length)];
            line[i] = static_cast<float>(std::llabs(difference));
        }
        BoxMean(line, 1, length, 7);
        for (std::size_t i = 0; i < length; ++i) {
            costs[c * length + i] = 1.0F / (line[i] + Flat);
        }
    }
    return costs;
}

} // namespace zorvane::embed
