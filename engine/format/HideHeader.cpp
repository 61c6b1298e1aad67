// SPDX-License-Identifier: MIT
#include "engine/format/HideHeader.h"

#include "engine/format/SecretNameRules.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace zorvane {

namespace {

constexpr char Separator = '*';

std::string_view TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

EngineError Damaged(std::string reason)
{
    return EngineError{ErrorKind::Damaged, {}, std::move(reason)};
}

} // namespace

Status CheckSecretName(std::string_view secretName, std::uint64_t secretSize)
{
    if (const auto problem = SecretNameProblem(secretName); !problem.empty()) {
        return std::unexpected(
            EngineError{ErrorKind::Refused, {}, std::string(problem), "Cannot hide"});
    }
    const std::size_t room = secretName.size() + std::to_string(secretSize).size();
    if (room > HideHeaderRoom) {
        return std::unexpected(EngineError{ErrorKind::Refused,
                                           {},
                                           "the name is too long: name and size digits take " +
                                               std::to_string(room) + " bytes, at most " +
                                               std::to_string(HideHeaderRoom) + " fit",
                                           "Cannot hide"});
    }
    return {};
}

Result<HideHeaderBytes> BuildHideHeader(std::string_view secretName, std::uint64_t secretSize)
{
    if (auto checked = CheckSecretName(secretName, secretSize); !checked) {
        return std::unexpected(checked.error());
    }
    std::string text;
    text.append(HideMarker).push_back(Separator);
    text.append(secretName).push_back(Separator);
    text.append(std::to_string(secretSize)).push_back(Separator);
    text.append(EncryptTag).push_back(Separator);

    HideHeaderBytes header{}; // the padding up to the line end is NUL bytes
    std::ranges::copy(text, header.begin());
    header[HideHeaderSize - 2] = '\r';
    header[HideHeaderSize - 1] = '\n';
    return header;
}

Result<HideHeader> ParseHideHeader(const HideHeaderBytes& plainHeader, std::uint64_t maxSecretSize)
{
    const std::string_view text(plainHeader.data(), plainHeader.size());
    const auto markerEnd = text.find(Separator);
    if (markerEnd == std::string_view::npos ||
        TrimBlanks(text.substr(0, markerEnd)) != HideMarker) {
        return std::unexpected(EngineError{
            ErrorKind::NotFound, {}, "no hidden information, or the password is wrong"});
    }
    const auto nameEnd = text.find(Separator, markerEnd + 1);
    const auto sizeEnd =
        nameEnd == std::string_view::npos ? nameEnd : text.find(Separator, nameEnd + 1);
    if (sizeEnd == std::string_view::npos) {
        return std::unexpected(Damaged("the header lacks its name or size field"));
    }

    const std::string_view name = text.substr(markerEnd + 1, nameEnd - markerEnd - 1);
    if (const auto problem = SecretNameProblem(name); !problem.empty()) {
        return std::unexpected(Damaged("stored " + std::string(problem)));
    }

    const std::string_view sizeText = text.substr(nameEnd + 1, sizeEnd - nameEnd - 1);
    std::uint64_t size = 0;
    const auto [parsedEnd, error] =
        std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    if (sizeText.empty() || error != std::errc{} ||
        parsedEnd != sizeText.data() + sizeText.size()) {
        return std::unexpected(Damaged("the stored size is not a whole number"));
    }
    if (size > maxSecretSize) {
        return std::unexpected(Damaged("the stored size is larger than the file"));
    }
    return HideHeader{std::string(name), size};
}

} // namespace zorvane
