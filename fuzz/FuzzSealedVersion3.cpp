// SPDX-License-Identifier: MIT
// Sealed blocks of version 3: a file that ends with a block sealed under a known
// password at the cheapest Argon2id limits (the seeds), mutated. Only the password
// and the file key open a block, so a mutated block must be refused; one that opens
// must give back exactly the secret that was sealed, verify and decrypt must agree, and
// sealing anew under another password must give back the same secret again.

#include "FuzzSupport.h"
#include "engine/format/SealedVersion3.h"
#include "engine/work/OperationContext.h"
#include "engine/zorvane/PosixFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace zorvane;
using zorvane::fuzz::Require;

constexpr std::string_view Password = "fuzzing password";
constexpr std::string_view NewPassword = "another fuzzing password";

// What the seeds sealed (MakeSeeds.cpp): the only secrets a block may open to.
std::string KnownSecret(const std::string& name)
{
    if (name == "notes.txt") {
        return "a secret for the version 3 reader\n";
    }
    if (name == "pattern.bin") {
        std::string bytes(70000, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>((i * 7 + 1) & 0xFF);
        }
        return bytes;
    }
    return {};
}

void CheckRefusal(const EngineError& error)
{
    Require(error.kind == ErrorKind::NotFound || error.kind == ErrorKind::Damaged,
            "a block was refused for another reason than damage or a wrong password");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& scratch = zorvane::fuzz::ScratchFolder::Get();
    scratch.clear();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string path = scratch.file("carrier");
    zorvane::fuzz::WriteWholeFile(path, input);
    auto source = PosixFile::OpenForReading(path, PosixFile::Links::Refuse);
    Require(source.has_value(), "cannot open the input");

    SealedV3Options cheap;
    cheap.limits = LowestSealingLimits;
    cheap.workers = 2;
    auto block = SealedV3Block::Open(*source, size, Password, cheap.limits);
    if (!block) {
        CheckRefusal(block.error());
        return 0;
    }
    Require(block->blockSize() <= size, "the block is longer than the file");
    if (auto read = block->readMetadata(*source); !read) {
        CheckRefusal(read.error());
        return 0;
    }
    const std::string expected = KnownSecret(block->secretName());
    Require(block->secretSize() == expected.size(), "a block opened to a size never sealed");

    const EngineContext context;
    OperationContext operation(context);
    const bool verified = block->verify(*source, operation).has_value();
    auto output = PosixFile::OpenOrCreateForWriting(scratch.file("secret"));
    Require(output.has_value(), "cannot write the secret");
    const bool written = block->writeSecret(*source, *output, operation).has_value();
    Require(output->close().has_value(), "cannot close the secret");
    Require(verified == written, "verify and decrypt disagree");
    if (!written) {
        return 0;
    }
    Require(zorvane::fuzz::ReadWholeFile(scratch.file("secret")) == expected,
            "a block opened to bytes never sealed");

    auto resealed = PosixFile::OpenOrCreateForWriting(scratch.file("resealed"));
    Require(resealed.has_value(), "cannot write the new block");
    Require(block->reseal(*source, NewPassword, cheap, *resealed, operation).has_value(),
            "an intact block was not sealed anew");
    Require(resealed->close().has_value(), "cannot close the new block");
    auto again = PosixFile::OpenForReading(scratch.file("resealed"), PosixFile::Links::Refuse);
    Require(again.has_value(), "cannot read the new block");
    const std::uint64_t newSize = zorvane::fuzz::ReadWholeFile(scratch.file("resealed")).size();
    Require(newSize == block->blockSize(), "sealed anew to another length");
    auto reopened = SealedV3Block::Open(*again, newSize, NewPassword, cheap.limits);
    Require(reopened.has_value(), "the new password does not open the new block");
    Require(reopened->readMetadata(*again).has_value(), "the new block's first chunk fails");
    Require(reopened->secretName() == block->secretName(), "sealed anew under another name");
    Require(!SealedV3Block::Open(*again, newSize, Password, cheap.limits).has_value(),
            "the old password opens the new block");
    return 0;
}
