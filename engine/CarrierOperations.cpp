// SPDX-License-Identifier: MIT
#include "HiddenCarrier.h"
#include "Operations.h"

namespace zorvane {

namespace {

EngineError ChangedHeaderError(const std::string& path)
{
    return EngineError{ErrorKind::Refused, path,
                       "its hidden information changed since it was read; nothing was changed"};
}

// Opens the carrier and checks that its header still announces `secretSize` bytes.
Result<HiddenCarrier> OpenExpecting(const std::string& carrierPath, std::string_view key,
                                    std::uint64_t secretSize, const EngineContext& context)
{
    auto carrier = HiddenCarrier::Open(carrierPath, key, context);
    if (carrier && carrier->header().secretSize != secretSize) {
        return std::unexpected(ChangedHeaderError(carrierPath));
    }
    return carrier;
}

} // namespace

Result<HideHeader> ReadHideHeader(const std::string& carrierPath, std::string_view key,
                                  const EngineContext& context)
{
    auto carrier = HiddenCarrier::Open(carrierPath, key, context);
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    return carrier->header();
}

std::string UnhiddenFilePath(const std::string& carrierPath, std::string_view secretName)
{
    const auto slash = carrierPath.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : carrierPath.substr(0, slash + 1);
    return folder + "!" + std::string(secretName);
}

Result<std::string> ExtractSecretFile(const std::string& carrierPath, std::string_view key,
                                      const HideHeader& header, const EngineContext& context)
{
    auto carrier = OpenExpecting(carrierPath, key, header.secretSize, context);
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    if (carrier->header().secretName != header.secretName) {
        return std::unexpected(ChangedHeaderError(carrierPath));
    }
    return carrier->extract(context);
}

Status RekeyHiddenBlock(const std::string& carrierPath, std::string_view oldKey,
                        std::string_view newKey, std::uint64_t secretSize,
                        const EngineContext& context)
{
    auto carrier = OpenExpecting(carrierPath, oldKey, secretSize, context);
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    return carrier->rekey(newKey, context);
}

Status CleanCarrier(const std::string& carrierPath, std::string_view key, std::uint64_t secretSize,
                    const EngineContext& context)
{
    auto carrier = OpenExpecting(carrierPath, key, secretSize, context);
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    return carrier->clean(context);
}

} // namespace zorvane
