// SPDX-License-Identifier: MIT
#include "EmbedCommands.h"

#include "CommandSupport.h"
#include "StandardOutput.h"
#include "engine/zorvane/DisplayText.h"
#include "engine/zorvane/EmbeddedCarrier.h"
#include "engine/zorvane/PasswordRules.h"
#include "engine/zorvane/TargetNames.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <unistd.h>

namespace zorvane::cli {
namespace {

CliResult<EmbeddedCarrier> OpenEmbedded(CommandSession& session, std::string_view prompt)
{
    const std::string& carrierPath = session.arguments.operands.at(0);
    const auto carrierSize = CheckInputFile(carrierPath, MinCarrierSize, FileTooSmallMessage);
    if (!carrierSize) {
        return std::unexpected(carrierSize.error());
    }
    // A carrier of a kind that cannot carry an embedded secret is refused before the
    // password is asked.
    if (auto capacity = EmbeddingCapacity(carrierPath); !capacity) {
        return std::unexpected(CliFailure::fromEngine(capacity.error()));
    }
    const auto password = session.passwords.readCurrent(session.arguments.passwordFile, prompt);
    if (!password) {
        return std::unexpected(password.error());
    }
    auto carrier = EmbeddedCarrier::Open(carrierPath, *password, EngineContext{});
    if (carrier) {
        return std::move(*carrier);
    }
    if (carrier.error().kind == ErrorKind::NotFound) {
        return std::unexpected(CliFailure{ExitCode::NotFound, std::string(NotFoundMessage)});
    }
    return std::unexpected(CliFailure::fromEngine(carrier.error()));
}

std::string PayloadText(double payload)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", payload);
    return text;
}

} // namespace

CliResult<double> EmbeddingPayload(const CommandSession& session)
{
    const auto& typed = session.arguments.payload;
    if (!typed) {
        return DefaultEmbeddingPayload;
    }
    if (!session.arguments.embed && !session.arguments.capacity) {
        return std::unexpected(
            CliFailure{ExitCode::Usage, "--payload is only for hide --embed and info --capacity"});
    }
    double payload = 0;
    const auto [end, error] =
        std::from_chars(typed->data(), typed->data() + typed->size(), payload);
    if (error != std::errc{} || end != typed->data() + typed->size() ||
        !(payload >= LowestEmbeddingPayload && payload <= HighestEmbeddingPayload)) {
        return std::unexpected(CliFailure{ExitCode::Usage,
                                          "--payload needs a number of bits per sample from "
                                          "0.1 to 0.5"});
    }
    if (payload > DefaultEmbeddingPayload + 1e-9 && !session.arguments.quiet &&
        session.arguments.command == Command::Hide) {
        std::fputs("zorvane-cli: warning: a payload above the default changes more samples and "
                   "is easier to detect\n",
                   stderr);
    }
    return payload;
}

CliResult<void> CheckEmbeddingFits(const std::string& carrierPath, std::uint64_t secretBytes,
                                   double payload)
{
    const auto capacity = EmbeddingCapacity(carrierPath, payload);
    if (!capacity) {
        return std::unexpected(CliFailure::fromEngine(capacity.error()));
    }
    if (secretBytes > *capacity) {
        return std::unexpected(
            CliFailure{ExitCode::Usage, "the secret does not fit: " + DisplayText(carrierPath) +
                                            " can embed " + std::to_string(*capacity) +
                                            " bytes of secret and name together at " +
                                            PayloadText(payload) + " bits per sample"});
    }
    return {};
}

CliResult<std::string> RunEmbeddedUnhide(CommandSession& session)
{
    const CliArguments& arguments = session.arguments;
    const bool toStandardOutput = arguments.outputPath == StandardStreamName;
    if (arguments.outputPath && !toStandardOutput) {
        if (NamesFolder(*arguments.outputPath)) {
            return std::unexpected(CliFailure{ExitCode::Usage, "the output must name a file"});
        }
        if (auto free = RefuseExistingFile(*arguments.outputPath, arguments.force); !free) {
            return std::unexpected(free.error());
        }
    }
    auto carrier = OpenEmbedded(session, "Password: ");
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    const EngineContext context;
    if (toStandardOutput) {
        const int descriptor = ::dup(STDOUT_FILENO);
        if (descriptor < 0) {
            return std::unexpected(StandardOutputFailure(errno));
        }
        PosixFile output(descriptor, "standard output");
        if (auto written = carrier->unhideToStream(output, context); !written) {
            return std::unexpected(CliFailure::fromEngine(written.error()));
        }
        if (auto closed = output.close(); !closed) {
            return std::unexpected(CliFailure::fromEngine(closed.error()));
        }
        return std::string();
    }
    Result<std::string> unhidden;
    if (arguments.outputPath) {
        unhidden = carrier->unhideTo(*arguments.outputPath, context);
    } else {
        const std::string beside = UnhiddenFilePath(carrier->path(), carrier->info().secretName);
        if (auto free = RefuseExistingFile(beside, arguments.force); !free) {
            return std::unexpected(free.error());
        }
        unhidden = carrier->unhide(context);
    }
    if (!unhidden) {
        return std::unexpected(CliFailure::fromEngine(unhidden.error()));
    }
    return "The secret file has been got and saved as " + DisplayText(*unhidden);
}

CliResult<std::string> RunEmbeddedPasswd(CommandSession& session)
{
    auto carrier = OpenEmbedded(session, "Old password: ");
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    const PasswordContext guessersKnow{
        .fileNames = {carrier->info().secretName, FileNameOf(carrier->path())}};
    const auto newPassword = session.passwords.readNew(
        session.arguments.newPasswordFile,
        "New password: ", "Retype new password: ", NewPasswordRule::Sealed, guessersKnow);
    if (!newPassword) {
        return std::unexpected(newPassword.error());
    }
    if (auto rekeyed = carrier->changePassword(*newPassword, EngineContext{}); !rekeyed) {
        return std::unexpected(CliFailure::fromEngine(rekeyed.error()));
    }
    return "The password has been changed for " + DisplayText(carrier->path());
}

CliResult<std::string> RunEmbeddedClean(CommandSession& session)
{
    auto carrier = OpenEmbedded(session, "Password: ");
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    if (auto cleaned = carrier->clean(EngineContext{}); !cleaned) {
        return std::unexpected(CliFailure::fromEngine(cleaned.error()));
    }
    return "The embedded secret has been erased from " + DisplayText(carrier->path()) +
           "; its samples now carry random bytes, and the carrier's original samples, which "
           "were never kept, are not restored";
}

CliResult<std::string> RunEmbeddedInfo(CommandSession& session)
{
    const auto carrier = OpenEmbedded(session, "Password: ");
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    const HiddenSecretInfo& secret = carrier->info();
    return "name: " + DisplayText(secret.secretName) +
           "\nsize: " + std::to_string(secret.secretSize) +
           " bytes\nformat: embedded, sealed\nintegrity: verified\npayload: " +
           PayloadText(carrier->payload()) + " bits per sample";
}

CliResult<std::string> RunCapacityInfo(CommandSession& session)
{
    const std::string& carrierPath = session.arguments.operands.at(0);
    const auto payload = EmbeddingPayload(session);
    if (!payload) {
        return std::unexpected(payload.error());
    }
    const auto capacity = EmbeddingCapacity(carrierPath, *payload);
    if (!capacity) {
        return std::unexpected(CliFailure::fromEngine(capacity.error()));
    }
    return "capacity: " + std::to_string(*capacity) + " bytes of secret and name together at " +
           PayloadText(*payload) + " bits per sample";
}

} // namespace zorvane::cli
