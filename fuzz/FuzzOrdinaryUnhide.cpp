// SPDX-License-Identifier: MIT
// The ordinary format: a carrier whose last 90 bytes are a header, read, unhidden,
// given a new password and cleaned as the programs do.
//
// The input is the carrier as it would be on the disk except that its last 90 bytes
// are the header in plain text; the target enciphers them with the password's key
// before writing the file, so that the fuzzer works on the header's fields directly.

#include "FuzzSupport.h"
#include "engine/format/HideHeader.h"
#include "engine/format/PasswordScramble.h"
#include "engine/format/RepeatingKeyXor.h"
#include "engine/zorvane/GuardedPassword.h"
#include "engine/zorvane/HiddenCarrier.h"
#include "engine/zorvane/HideFormat.h"
#include "engine/zorvane/TargetNames.h"
#include "tests/support/FastVersion3Hashing.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <string>

namespace {

using namespace zorvane;
using zorvane::fuzz::Require;

constexpr std::string_view PasswordText = "hunter22";

GuardedPassword GuardedCopy(std::string_view text)
{
    auto password = GuardedPassword::Copy(text);
    Require(password.has_value(), "no guarded memory for the password");
    return std::move(*password);
}

const GuardedPassword& Password()
{
    static const GuardedPassword password = GuardedCopy(PasswordText);
    return password;
}

const GuardedPassword& NewPassword()
{
    static const GuardedPassword password = GuardedCopy("swordfish");
    return password;
}

// The ordinary format's key for the password: how the target enciphers the header.
const std::string& Key()
{
    static const std::string key = PasswordScramble(PasswordText);
    return key;
}

// The secret as the carrier holds it, deciphered: what unhide must write.
std::string ExpectedSecret(const std::string& carrier, std::uint64_t secretSize)
{
    const std::size_t end = carrier.size() - HideHeaderSize;
    std::string secret = carrier.substr(end - secretSize, secretSize);
    RepeatingKeyXor(Key()).apply(secret, 0);
    return secret;
}

void CheckUnhide(const std::string& carrierPath, const std::string& carrier, HiddenCarrier& opened,
                 const EngineContext& context)
{
    const auto& scratch = fuzz::ScratchFolder::Get();
    const HiddenSecretInfo header = opened.info();
    Require(header.secretSize <= carrier.size() - HideHeaderSize, "announced size beyond the file");
    const auto unhidden = opened.unhide(context);
    Require(fuzz::ReadWholeFile(carrierPath) == carrier, "unhide changed the carrier");
    if (!unhidden) {
        // Only a stored name that may not become a file name beside the carrier.
        Require(unhidden.error().kind == ErrorKind::Damaged, "unhide failed on a readable block");
        Require(scratch.names() == std::set<std::string>{"carrier.bin"}, "stray file on failure");
        return;
    }
    Require(*unhidden == UnhiddenFilePath(carrierPath, header.secretName),
            "unhidden file not where announced");
    Require(scratch.names() == std::set<std::string>{"carrier.bin", "!" + header.secretName},
            "stray file beside the unhidden secret");
    Require(fuzz::ReadWholeFile(*unhidden) == ExpectedSecret(carrier, header.secretSize),
            "unhidden bytes differ from the announced secret");
    std::filesystem::remove(*unhidden);
}

// A new password, then clean: the carrier's own bytes come back.
void CheckRekeyAndClean(const std::string& carrierPath, const std::string& carrier,
                        HiddenCarrier& opened, const EngineContext& context)
{
    const HiddenSecretInfo header = opened.info();
    if (!opened.changePassword(NewPassword(), context)) {
        Require(fuzz::ReadWholeFile(carrierPath) == carrier, "a failed new password changed it");
        Require(fuzz::ScratchFolder::Get().names() == std::set<std::string>{"carrier.bin"},
                "stray file after a failed new password");
        return;
    }
    auto reopened = HiddenCarrier::Open(carrierPath, NewPassword(), context);
    Require(reopened.has_value(), "the new password does not open the block");
    Require(reopened->info().secretName == header.secretName &&
                reopened->info().secretSize == header.secretSize,
            "a new password changed the header");
    Require(reopened->clean(context).has_value(), "clean failed after a new password");
    const std::size_t carrierSize = carrier.size() - HideHeaderSize - header.secretSize;
    Require(fuzz::ReadWholeFile(carrierPath) == carrier.substr(0, carrierSize),
            "clean did not give back the carrier's bytes");
    Require(fuzz::ScratchFolder::Get().names() == std::set<std::string>{"carrier.bin"},
            "stray file after clean");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& scratch = fuzz::ScratchFolder::Get();
    scratch.clear();
    std::string carrier(reinterpret_cast<const char*>(data), size);
    if (carrier.size() >= HideHeaderSize) {
        RepeatingKeyXor(Key()).apply(std::span<char>(carrier).last(HideHeaderSize), 0);
    }
    const std::string carrierPath = scratch.file("carrier.bin");
    fuzz::WriteWholeFile(carrierPath, carrier);

    // A carrier without an ordinary block makes the reader derive a key for a sealed one
    // of version 3: at the cheapest limits, so that the fuzzer keeps its pace.
    const EngineContext context;
    const test::FastVersion3Hashing fastHashing;
    auto opened = HiddenCarrier::Open(carrierPath, Password(), context);
    if (!opened) {
        const ErrorKind kind = opened.error().kind;
        Require(kind == ErrorKind::NotFound || kind == ErrorKind::Damaged,
                "a readable carrier gave an error other than not found or damaged");
        Require(fuzz::ReadWholeFile(carrierPath) == carrier, "a failed open changed the carrier");
        Require(scratch.names() == std::set<std::string>{"carrier.bin"}, "stray file");
        return 0;
    }
    if (opened->info().sealed) {
        return 0; // the sealed target's ground
    }
    CheckUnhide(carrierPath, carrier, *opened, context);
    CheckRekeyAndClean(carrierPath, carrier, *opened, context);
    return 0;
}
