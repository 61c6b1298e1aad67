// SPDX-License-Identifier: MIT
#pragma once

// Small carriers with busy content, made in memory for the embedding tests: each kind
// and depth, with metadata beside the samples that must come through unchanged.

#include <string>

namespace zorvane::test {

// 24 or 32 bits, or 8 bits with a grey palette.
[[nodiscard]] std::string MakeBmp(int bitsPerPixel, int width, int height);
// PCM of 8, 16 or 24 bits, with a LIST chunk before the data and a pad after it.
[[nodiscard]] std::string MakeWav(int bitsPerSample, int channels, int frames);
// 8 or 16 bits; channels 1 (grey), 3 (RGB) or 4 (RGBA); a text chunk before the image
// data and a private chunk after it.
[[nodiscard]] std::string MakePng(int bitDepth, int channels, int width, int height);
// Baseline, 1 or 3 components, with a comment and an APP1 segment.
[[nodiscard]] std::string MakeJpeg(int components, int width, int height);
// A progressive JPEG, which cannot carry an embedded secret.
[[nodiscard]] std::string MakeProgressiveJpeg(int width, int height);

} // namespace zorvane::test
