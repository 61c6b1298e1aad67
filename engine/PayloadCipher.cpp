#include "PayloadCipher.h"

#include "BlockStream.h"
#include "FileSplicing.h"
#include "OperationContext.h"
#include "PosixFile.h"
#include "SplicingSteps.h"

namespace zorvane {

namespace {

EngineError EmptyKeyError(const std::string& path)
{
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
        scrambled[i] = static_cast<char>(scrambled[i - 1] ^ scrambled[i]);
    }
    return scrambled;
}

void XorWithKey(std::span<char> data, std::string_view key, std::uint64_t offset)
{
    if (key.empty()) {
        return;
    }
    std::size_t keyIndex = static_cast<std::size_t>(offset % key.size());
    for (char& byte : data) {
        byte = static_cast<char>(byte ^ key[keyIndex]);
        if (++keyIndex == key.size()) {
            keyIndex = 0;
        }
    }
}

Status PayloadCipher(const PosixFile& input, std::string_view key, PosixFile& output,
                     OperationContext& operation)
{
    if (key.empty()) {
        return std::unexpected(EmptyKeyError(input.displayPath()));
    }
    const auto length = input.size();
    if (!length) {
        return std::unexpected(length.error());
    }
    return StreamBlocks(
        input, 0, *length, output, operation,
        [key](std::span<char> block, std::uint64_t position) { XorWithKey(block, key, position); });
}

Status RekeyPayload(const PosixFile& input, std::string_view oldKey, std::string_view newKey,
                    PosixFile& output, OperationContext& operation)
{
    if (oldKey.empty() || newKey.empty()) {
        return std::unexpected(EmptyKeyError(input.displayPath()));
    }
    const auto length = input.size();
    if (!length) {
        return std::unexpected(length.error());
    }
    return StreamBlocks(input, 0, *length, output, operation,
                        [oldKey, newKey](std::span<char> block, std::uint64_t position) {
                            XorWithKey(block, oldKey, position);
                            XorWithKey(block, newKey, position);
                        });
}

Status PayloadCipher(const std::string& inputPath, std::string_view key,
                     const std::string& outputPath, const EngineContext& context)
{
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
    if (done) {
        done = output->close();
    }
    if (!done) {
        (void)DeleteIfExists(outputPath);
    }
    return done;
}

std::size_t PasswordLength(std::string_view utf8Password)
{
    std::size_t characters = 0;
    for (const char byte : utf8Password) {
        if (!IsUtf8ContinuationByte(byte)) {
            ++characters;
        }
    }
    return characters;
}

bool IsValidNewPasswordLength(std::string_view utf8Password)
{
    const std::size_t characters = PasswordLength(utf8Password);
    return characters >= 5 && characters <= 12;
}

} // namespace zorvane
