#include "AtomicReplace.h"
#include "BlockStream.h"
#include "FileSplicing.h"
#include "OperationContext.h"
#include "OperationInputs.h"
#include "Operations.h"
#include "PayloadCipher.h"
#include "SplicingSteps.h"

namespace zorvane {

namespace {

// The part of the path after its last '/', stored as its raw bytes.
std::string FileNameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

EngineError NamingSecret(EngineError error, const std::string& secretPath)
{
    if (error.path.empty()) {
        error.path = secretPath;
    }
    return error;
}

// m3: the header enciphered from the key's first byte. The plain header (m3x) is
// never written anywhere, since it names the secret.
Status WriteEncipheredHeader(const HideHeaderBytes& plainHeader, std::string_view key,
                             const WorkFile& m3, OperationContext& operation)
{
    HideHeaderBytes enciphered = plainHeader;
    XorWithKey(enciphered, key, 0);
    auto output = OpenToWrite(m3);
    if (!output) {
        return std::unexpected(output.error());
    }
    if (auto written = output->write(enciphered, operation); !written) {
        return written;
    }
    return output->close();
}

// h3x: exactly the `secretSize` bytes the header announces, so a secret that grows
// meanwhile cannot make the header wrong.
Status EncipherSecret(const PosixFile& secret, std::uint64_t secretSize, std::string_view key,
                      const WorkFile& h3x, OperationContext& operation)
{
    auto output = OpenToWrite(h3x);
    if (!output) {
        return std::unexpected(output.error());
    }
    const auto cipher = [key](std::span<char> block, std::uint64_t position) {
        XorWithKey(block, key, position);
    };
    if (auto enciphered = StreamBlocks(secret, 0, secretSize, *output, operation, cipher);
        !enciphered) {
        return enciphered;
    }
    return output->close();
}

// u3: the carrier followed by the enciphered secret.
Status JoinCarrierAndSecret(const PosixFile& carrier, const WorkFile& h3x, const WorkFile& u3,
                            OperationContext& operation)
{
    auto secret = OpenToRead(h3x);
    if (!secret) {
        return std::unexpected(secret.error());
    }
    auto output = OpenToWrite(u3);
    if (!output) {
        return std::unexpected(output.error());
    }
    if (auto joined = JoinFiles(carrier, *secret, *output, operation); !joined) {
        return joined;
    }
    return output->close();
}

// Carrier and secret are completely in u3 by now, so the target may be either of them.
Status WriteTarget(const WorkFile& u3, const WorkFile& m3, const std::string& targetPath,
                   OperationContext& operation)
{
    auto body = OpenToRead(u3);
    if (!body) {
        return std::unexpected(body.error());
    }
    auto header = OpenToRead(m3);
    if (!header) {
        return std::unexpected(header.error());
    }
    auto target = AtomicReplace::Begin(targetPath);
    if (!target) {
        return std::unexpected(target.error());
    }
    if (auto joined = JoinFiles(*body, *header, target->file(), operation); !joined) {
        return joined;
    }
    return target->commit();
}

} // namespace

Result<std::uint64_t> CheckSecretForHiding(const std::string& secretPath)
{
    auto secret = OpenInputFile(secretPath);
    if (!secret) {
        return std::unexpected(secret.error());
    }
    auto secretSize = secret->size();
    if (!secretSize) {
        return secretSize;
    }
    if (auto checked = CheckSecretName(FileNameOf(secretPath), *secretSize); !checked) {
        return std::unexpected(NamingSecret(checked.error(), secretPath));
    }
    return secretSize;
}

Status HideSecret(const std::string& secretPath, const std::string& carrierPath,
                  const std::string& targetPath, std::string_view key, const EngineContext& context)
{
    OperationContext operation(context);
    if (auto keyGiven = RequireKey(key, targetPath); !keyGiven) {
        return keyGiven;
    }
    auto secret = OpenInputFile(secretPath);
    if (!secret) {
        return std::unexpected(secret.error());
    }
    const auto secretSize = secret->size();
    if (!secretSize) {
        return std::unexpected(secretSize.error());
    }
    const auto header = BuildHideHeader(FileNameOf(secretPath), *secretSize);
    if (!header) {
        return std::unexpected(NamingSecret(header.error(), secretPath));
    }
    auto carrier = OpenInputFile(carrierPath);
    if (!carrier) {
        return std::unexpected(carrier.error());
    }

    auto m3 = WorkFile::Create(context, "m3");
    if (!m3) {
        return std::unexpected(m3.error());
    }
    if (auto written = WriteEncipheredHeader(*header, key, *m3, operation); !written) {
        return written;
    }
    auto u3 = WorkFile::Create(context, "u3");
    if (!u3) {
        return std::unexpected(u3.error());
    }
    auto h3x = WorkFile::Create(context, "h3x");
    if (!h3x) {
        return std::unexpected(h3x.error());
    }
    if (auto enciphered = EncipherSecret(*secret, *secretSize, key, *h3x, operation); !enciphered) {
        return enciphered;
    }
    if (auto joined = JoinCarrierAndSecret(*carrier, *h3x, *u3, operation); !joined) {
        return joined;
    }
    if (auto removed = h3x->remove(); !removed) {
        return removed;
    }
    if (auto written = WriteTarget(*u3, *m3, targetPath, operation); !written) {
        return written;
    }
    if (auto removed = m3->remove(); !removed) {
        return removed;
    }
    return u3->remove();
}

} // namespace zorvane
