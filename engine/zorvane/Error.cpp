// SPDX-License-Identifier: MIT
#include "engine/zorvane/Error.h"

#include "engine/zorvane/DisplayText.h"

namespace zorvane {

namespace {

std::string_view DefaultAction(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::NotFound:
        return "Nothing found in";
    case ErrorKind::Damaged:
        return "Damaged hidden information in";
    case ErrorKind::Refused:
        return "Cannot process";
    case ErrorKind::Io:
        return "Cannot access";
    case ErrorKind::Stopped:
        return "Stopped before it was done:";
    }
    return "Cannot process";
}

} // namespace

std::string EngineError::message() const
{
    std::string text = action.empty() ? std::string(DefaultAction(kind)) : action;
    if (!path.empty()) {
        text += " \"" + DisplayText(path) + "\"";
    }
    if (!reason.empty()) {
        text += ": " + reason;
    }
    return text;
}

} // namespace zorvane
