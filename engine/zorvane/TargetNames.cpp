// SPDX-License-Identifier: MIT
#include "engine/zorvane/TargetNames.h"

#include <algorithm>

namespace zorvane {
namespace {

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, {}, AsciiLower, AsciiLower);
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
    if (!SameIgnoringCase(FileNameExtension(targetPath), carrierExtension)) {
        adjusted += '.';
        adjusted += carrierExtension;
    }
    return adjusted;
}

std::string FileNameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string UnhiddenFilePath(const std::string& carrierPath, std::string_view secretName)
{
    const auto slash = carrierPath.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : carrierPath.substr(0, slash + 1);
    return folder + "!" + std::string(secretName);
}

} // namespace zorvane
