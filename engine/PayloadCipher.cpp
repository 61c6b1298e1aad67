// SPDX-License-Identifier: MIT
#include "PayloadCipher.h"

#include "BlockStream.h"
#include "FileSplicing.h"
#include "OperationContext.h"
#include "PosixFile.h"
#include "RepeatingKeyXor.h"
#include "SplicingSteps.h"

#include <algorithm>

namespace zorvane {

namespace {

EngineError EmptyKeyError(const std::string& path)
{
    // This is shared by both overloads, so an empty key is refused with the same wording whichever
    // entry point is used.
    return EngineError{ErrorKind::Refused, path, "the password is empty", "Cannot encipher"};
}

bool IsUtf8ContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

std::string PasswordScramble(std::string_view password)
{
    std::string scrambled(password);
    for (std::size_t i = 1; i < scrambled.size(); ++i) {
        // Each byte becomes the XOR of itself and the scrambled byte before it. For example, "abc"
        // gives 'a', 'a'^'b', 'a'^'b'^'c'.
        scrambled[i] = static_cast<char>(scrambled[i - 1] ^ scrambled[i]);
    }
    return scrambled;
}

void XorWithKey(std::span<char> data, std::string_view key, std::uint64_t offset)
{
    // `offset` keeps a piece in phase with the key. With a 3-byte key and offset 4, data[0] is
    // XORed with key[1].
    RepeatingKeyXor(key).apply(data, offset);
}

Status PayloadCipher(const PosixFile& input, std::string_view key, PosixFile& output,
                     OperationContext& operation)
{
    // This is checked before the input is touched, because an empty key would copy the data
    // unchanged.
    if (key.empty()) {
        return std::unexpected(EmptyKeyError(input.displayPath()));
    }
    const auto length = input.size();
    if (!length) {
        return std::unexpected(length.error());
    }
    const RepeatingKeyXor cipher(key);
    // Bytes 0..length are streamed block by block. Each block gets its absolute position, so the
    // key phase carries across block boundaries.
    return StreamBlocks(input, 0, *length, output, operation,
                        [&cipher](std::span<char> block, std::uint64_t position) {
                            cipher.apply(block, position);
                        });
}

Status PayloadCipher(const std::string& inputPath, std::string_view key,
                     const std::string& outputPath, const EngineContext& context)
{
    // This is refused before any file is opened or created, so an empty key leaves nothing at the
    // output path.
    if (key.empty()) {
        return std::unexpected(EmptyKeyError(inputPath));
    }
    OperationContext operation(context);
    auto input = PosixFile::OpenForReading(inputPath, PosixFile::Links::Follow);
    if (!input) {
        return std::unexpected(input.error());
    }
    auto output = PosixFile::OpenOrCreateForWriting(outputPath);
    if (!output) {
        return std::unexpected(output.error());
    }
    Status done = PayloadCipher(*input, key, *output, operation);
    // Closing counts as part of the work: a failed close turns a finished cipher pass into a
    // failure.
    if (done) {
        done = output->close();
    }
    // After any failure the output path is deleted. The deletion's own result is ignored so that
    // the first error is the one returned.
    if (!done) {
        (void)DeleteIfExists(outputPath);
    }
    return done;
}

std::size_t PasswordLength(std::string_view utf8Password)
{
    std::size_t characters = 0;
    for (const char byte : utf8Password) {
        // Only bytes that begin a UTF-8 character are counted. "é" (two bytes) counts once.
        if (!IsUtf8ContinuationByte(byte)) {
            ++characters;
        }
    }
    return characters;
}

std::string_view PasswordProblem(std::string_view password)
{
    const bool hasControl = std::ranges::any_of(password, [](char byte) {
        const auto code = static_cast<unsigned char>(byte);
        return code < 0x20 || code == 0x7F;
    });
    if (hasControl) {
        return "the password contains a NUL or other control character";
    }
    return {};
}

bool IsValidNewPasswordLength(std::string_view utf8Password)
{
    const std::size_t characters = PasswordLength(utf8Password);
    // Both bounds are inclusive: 5 and 12 characters pass, while 4 and 13 fail.
    return characters >= 5 && characters <= 12;
}

} // namespace zorvane
