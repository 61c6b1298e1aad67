#include "OperationInputs.h"
#include "Operations.h"
#include "PayloadCipher.h"

namespace zorvane {

// The header stage reads the last 90 bytes and deciphers them in memory: the plain
// header names the secret and is never written to disk.
Result<HideHeader> ReadHideHeader(const std::string& carrierPath, std::string_view key,
                                  [[maybe_unused]] const EngineContext& context)
{
    if (auto keyGiven = RequireKey(key, carrierPath); !keyGiven) {
        return std::unexpected(keyGiven.error());
    }
    auto carrier = OpenInputFile(carrierPath);
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    const auto length = carrier->size();
    if (!length) {
        return std::unexpected(length.error());
    }
    if (*length < HideHeaderSize) {
        return std::unexpected(EngineError{ErrorKind::NotFound, carrierPath,
                                           "no hidden information, or the password is wrong"});
    }
    HideHeaderBytes header{};
    if (auto read = carrier->readAt(*length - HideHeaderSize, header); !read) {
        return std::unexpected(read.error());
    }
    XorWithKey(header, key, 0);
    auto parsed = ParseHideHeader(header, *length - HideHeaderSize);
    if (!parsed) {
        auto error = parsed.error();
        error.path = carrierPath;
        return std::unexpected(std::move(error));
    }
    return parsed;
}

} // namespace zorvane
