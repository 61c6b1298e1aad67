// SPDX-License-Identifier: MIT
#include "InfoCommand.h"

#include "CommandSupport.h"
#include "EmbedCommands.h"
#include "engine/zorvane/DisplayText.h"

namespace zorvane::cli {
namespace {

constexpr std::string_view SealedWithoutPasswordNote =
    "A sealed file (format version 3) shows nothing without its password: not what it "
    "holds, nor whether the bytes after its carrier are a sealed block or other data of "
    "that length.";

// "Argon2id, 3 passes, 256 MiB": the cost of one password guess.
std::string DescribeLimits(const SealingLimits& limits)
{
    constexpr std::uint64_t KiB = 1024;
    const std::uint64_t memory = limits.memLimit;
    const std::string amount = memory % (KiB * KiB) == 0
                                   ? std::to_string(memory / (KiB * KiB)) + " MiB"
                               : memory % KiB == 0 ? std::to_string(memory / KiB) + " KiB"
                                                   : std::to_string(memory) + " bytes";
    return "Argon2id, " + std::to_string(limits.opsLimit) +
           (limits.opsLimit == 1 ? " pass, " : " passes, ") + amount;
}

} // namespace

CliResult<std::string> RunInfoCommand(CommandSession& session)
{
    if (session.arguments.capacity || session.arguments.payload) {
        return RunCapacityInfo(session);
    }
    if (session.arguments.embed) {
        return RunEmbeddedInfo(session);
    }
    const auto carrier = UnlockCarrier(session, "Password: ");
    if (!carrier) {
        auto failure = carrier.error();
        if (failure.code == ExitCode::NotFound) {
            // Nothing in a sealed block of version 3 can be read, or even recognised,
            // without its password: its bytes look random, and every length from the
            // smallest block up is one a block may have.
            failure.message += "\n" + std::string(SealedWithoutPasswordNote);
        }
        return std::unexpected(std::move(failure));
    }
    // A sealed block is reported intact only once every chunk authenticates.
    if (auto verified = carrier->verifyIntegrity(EngineContext{}); !verified) {
        return std::unexpected(CliFailure::fromEngine(verified.error()));
    }
    const HiddenSecretInfo& secret = carrier->info();
    std::string report = "name: " + DisplayText(secret.secretName) +
                         "\nsize: " + std::to_string(secret.secretSize) +
                         " bytes\nformat: " + (secret.sealed ? "sealed" : "standard");
    if (const auto& limits = secret.sealingLimits) {
        return report + "\nintegrity: verified\npassword hashing: " + DescribeLimits(*limits);
    }
    return report + "\nintegrity: none (ordinary format)";
}

} // namespace zorvane::cli
