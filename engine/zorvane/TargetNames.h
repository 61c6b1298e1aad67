// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace zorvane {

// The extension of a path as the hide step sees it: the part of the file name
// after its first "." ("a.b.bmp" -> "b.bmp"), or the whole name when it has none.
[[nodiscard]] std::string_view FileNameExtension(std::string_view path);

// Gives the target the carrier's extension unless it already has it (compared
// without regard to case): "secret" -> "secret.bmp", "x.jpg" -> "x.jpg.bmp", "X.BMP"
// stays, "x.jpeg" -> "x.jpeg.jpg" for a ".jpg" carrier. Keeps the hidden block next to
// a file that still opens in the carrier's viewer or player.
[[nodiscard]] std::string AdjustTargetExtension(std::string_view targetPath,
                                                std::string_view carrierPath);

// The part of the path after its last '/', stored as its raw bytes.
[[nodiscard]] std::string FileNameOf(const std::string& path);

// Where unhiding writes the secret: the carrier's folder, "/", "!", the stored name.
[[nodiscard]] std::string UnhiddenFilePath(const std::string& carrierPath,
                                           std::string_view secretName);

} // namespace zorvane
