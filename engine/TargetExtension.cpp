// SPDX-License-Identifier: MIT
#include "TargetExtension.h"

#include <algorithm>

namespace zorvane {
namespace {

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

} // namespace

std::string_view FileNameExtension(std::string_view path)
{
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.find('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

std::string AdjustTargetExtension(std::string_view targetPath, std::string_view carrierPath)
{
    const std::string_view carrierExtension = FileNameExtension(carrierPath);
    std::string adjusted(targetPath);
    if (!EqualIgnoringCase(FileNameExtension(targetPath), carrierExtension)) {
        adjusted += '.';
        adjusted += carrierExtension;
    }
    return adjusted;
}

} // namespace zorvane
