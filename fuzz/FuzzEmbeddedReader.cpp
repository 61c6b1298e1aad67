// SPDX-License-Identifier: MIT
// Carriers with a secret embedded under a known password at the cheapest Argon2id
// limits (the seeds), mutated. The parsers must refuse what they cannot read; a carrier
// they accept must write back to a file that reads to the same samples; and a secret
// the password finds must be exactly the one that was embedded.

#include "FuzzSupport.h"
#include "engine/embed/EmbeddedFormat.h"
#include "engine/embed/SampleCarrier.h"
#include "engine/zorvane/PosixFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace zorvane;
using zorvane::fuzz::Require;

constexpr std::string_view Password = "fuzzing password";
// What the seeds embedded (MakeSeeds.cpp): the only secret the reader may find.
constexpr std::string_view SecretName = "notes.txt";
constexpr std::string_view Secret = "a secret embedded in the samples\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto carrier = OpenSampleCarrier(std::vector<unsigned char>(data, data + size), "carrier");
    if (!carrier) {
        Require(carrier.error().kind == ErrorKind::Refused,
                "a carrier was refused for another reason than its content");
        return 0;
    }
    const auto& scratch = zorvane::fuzz::ScratchFolder::Get();
    scratch.clear();
    const std::string path = scratch.file("written");
    {
        auto output = PosixFile::OpenOrCreateForWriting(path);
        Require(output.has_value(), "cannot write the scratch file");
        Require((*carrier)->writeTo(*output).has_value(), "an accepted carrier cannot be written");
    }
    const std::string written = zorvane::fuzz::ReadWholeFile(path);
    auto again =
        OpenSampleCarrier(std::vector<unsigned char>(written.begin(), written.end()), "written");
    Require(again.has_value(), "a written carrier does not read back");
    Require((*again)->values() == (*carrier)->values(), "a written carrier changed its samples");

    auto found = embed::ExtractSealedSecret(**carrier, Password, LowestSealingLimits);
    if (!found) {
        Require(found.error().kind == ErrorKind::NotFound ||
                    found.error().kind == ErrorKind::Damaged,
                "the reader failed for another reason than finding nothing");
        return 0;
    }
    Require(found->name == SecretName, "the reader found a name never embedded");
    Require(found->secret.view() == Secret, "the reader found bytes never embedded");
    return 0;
}
