// SPDX-License-Identifier: MIT
#include "engine/operations/OpenedCarrier.h"

#include "engine/io/AtomicReplace.h"
#include "engine/io/RangeCopy.h"
#include "engine/zorvane/HiddenCarrier.h"

namespace zorvane {

OpenedCarrier::OpenedCarrier(std::string path, LockedFile file, HiddenBlock block,
                             HiddenSecretInfo info, std::uint64_t blockSize)
    : m_path(std::move(path))
    , m_file(std::move(file))
    , m_block(std::move(block))
    , m_info(std::move(info))
    , m_blockSize(blockSize)
{}

std::uint64_t OpenedCarrier::bodySize() const
{
    return m_file.identity.size - m_blockSize;
}

Status OpenedCarrier::checkUsable() const
{
    if (m_replaced) {
        return std::unexpected(EngineError{ErrorKind::Refused, m_path,
                                           "the file was already changed by this operation"});
    }
    return CheckUnchanged(m_file, m_path);
}

Status OpenedCarrier::refuseOtherNames() const
{
    if (m_file.identity.links > 1) {
        return std::unexpected(
            EngineError{ErrorKind::Refused, m_path,
                        "the file has other names (hard links), which would keep the hidden data"});
    }
    return {};
}

EngineError OpenedCarrier::onCarrier(EngineError error) const
{
    error.path = m_path;
    return error;
}

Status OpenedCarrier::replaceCarrier(
    const EngineContext& context,
    const std::function<Status(PosixFile&, OperationContext&)>& writeBlock)
{
    OperationContext operation(context);
    if (auto usable = checkUsable(); !usable) {
        return usable;
    }
    if (auto single = refuseOtherNames(); !single) {
        return single;
    }
    auto carrier = AtomicReplace::Begin(m_path);
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    if (auto copied = CopyRange(m_file.file, 0, bodySize(), carrier->file(), operation); !copied) {
        return copied;
    }
    if (auto written = writeBlock(carrier->file(), operation); !written) {
        return written;
    }
    // The carrier must still be the file the header was read from when it is replaced.
    if (auto usable = checkUsable(); !usable) {
        return usable;
    }
    if (auto committed = carrier->commit(); !committed) {
        return committed;
    }
    m_replaced = true;
    return {};
}

HiddenCarrier::HiddenCarrier(std::unique_ptr<OpenedCarrier> opened)
    : m_opened(std::move(opened))
{}

HiddenCarrier::HiddenCarrier(HiddenCarrier&& other) noexcept = default;
HiddenCarrier& HiddenCarrier::operator=(HiddenCarrier&& other) noexcept = default;
HiddenCarrier::~HiddenCarrier() = default;

const HiddenSecretInfo& HiddenCarrier::info() const
{
    return m_opened->info();
}

HideFormat HiddenCarrier::format() const
{
    return m_opened->info().sealed ? HideFormat::Sealed() : HideFormat::Ordinary();
}

const std::string& HiddenCarrier::path() const
{
    return m_opened->path();
}

std::uint64_t HiddenCarrier::size() const
{
    return m_opened->file().identity.size;
}

Status HiddenCarrier::verifyIntegrity(const EngineContext& context) const
{
    const PosixFile& source = m_opened->file().file;
    OperationContext operation(context);
    auto verified = std::visit(
        VisitEach{[](const OrdinaryBlock&) -> Status {
                      // The ordinary format has nothing to check.
                      return {};
                  },
                  [&](const auto& sealed) -> Status { return sealed.verify(source, operation); }},
        m_opened->block());
    if (!verified) {
        return std::unexpected(m_opened->onCarrier(verified.error()));
    }
    return {};
}

} // namespace zorvane
