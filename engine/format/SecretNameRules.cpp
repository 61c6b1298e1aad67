// SPDX-License-Identifier: MIT
#include "engine/format/SecretNameRules.h"

#include <algorithm>

namespace zorvane {

namespace {

bool IsControlByte(char byte)
{
    const auto code = static_cast<unsigned char>(byte);
    return code < 0x20 || code == 0x7F;
}

} // namespace

std::string_view SecretNameProblem(std::string_view name)
{
    if (name.empty()) {
        return "the name is empty";
    }
    if (name == "." || name == "..") {
        return "the name is not a file name";
    }
    if (name.find_first_of("*/\\") != std::string_view::npos) {
        return "the name contains \"*\", \"/\" or \"\\\"";
    }
    if (std::ranges::any_of(name, IsControlByte)) {
        return "the name contains a control character";
    }
    return {};
}

} // namespace zorvane
