// SPDX-License-Identifier: MIT
#pragma once

#include "CliProcess.h"
#include "tests/support/PatternBytes.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::cli::test {

using zorvane::test::PatternBytes;
using zorvane::test::ReadWholeFile;
using zorvane::test::TempFolder;

// 256 characters that are hard to guess: the longest password a sealed file takes.
// Groups of five as a generated passphrase has them, from a fixed xorshift, so that no
// part repeats (the sealed rule would read a repeated phrase as once).
inline const std::string LongPassphrase = [] {
    constexpr std::string_view Alphabet = "23456789abcdefghijkmnpqrstuvwxyz";
    std::uint32_t state = 2463534242u;
    std::string text;
    while (text.size() < 256) {
        if (text.size() % 6 == 5) {
            text += '-';
            continue;
        }
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        text += Alphabet[state % Alphabet.size()];
    }
    return text;
}();

// What hide --ordinary and passwd of an ordinary file say once, unless told to be quiet.
inline constexpr const char* ReadablePasswordNote =
    "zorvane-cli: note: anyone holding the file can read this password, so it must not be "
    "used anywhere else\n";

using Snapshot = std::map<std::string, std::string>;

inline constexpr const char* NotFoundLine =
    "zorvane-cli: This file has not hidden information in it or the password is wrong !\n";

// Runs zorvane-cli on a folder of inputs with a private work folder, and checks
// after every run that no work file was left behind.
class CliCommandsTest : public testing::Test
{
protected:
    CliOutcome run(std::vector<std::string> arguments, std::string stdinText = {},
                   std::optional<long> fileSizeLimit = std::nullopt,
                   std::optional<std::string> stdoutPath = std::nullopt)
    {
        arguments.insert(arguments.begin(), {"--work-dir", work.path()});
        CliOutcome outcome =
            RunCliProcess({arguments, std::move(stdinText), fileSizeLimit, std::move(stdoutPath)});
        EXPECT_TRUE(work.names().empty()) << "work files left behind";
        return outcome;
    }

    std::string passwordFile(std::string_view name, std::string_view content) const
    {
        return secrets.write(name, content);
    }

    // Hides notes.txt in cat.bmp as hidden.bmp with "hunter22".
    std::string hideWithP()
    {
        const CliOutcome hidden = run({"hide", "--ordinary", secret, carrier, files.file("hidden"),
                                       "--password-file", passwordFile("p", "hunter22\n")});
        EXPECT_EQ(hidden.exitCode, 0) << hidden.err;
        return files.file("hidden.bmp");
    }

    // Every file and folder under the test folder, with the files' bytes.
    Snapshot snapshot() const
    {
        Snapshot result;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(files.path())) {
            const std::string path = entry.path().string();
            if (entry.is_symlink()) {
                result[path] = "<link to " + std::filesystem::read_symlink(path).string() + ">";
            } else {
                result[path] = entry.is_directory() ? "<folder>" : ReadWholeFile(path);
            }
        }
        return result;
    }

    TempFolder files;
    TempFolder work;
    TempFolder secrets;
    // The smallest inputs that are accepted.
    const std::string secretBytes = "thirteen byte";
    const std::string carrierBytes = PatternBytes(100, 1);
    const std::string secret = files.write("notes.txt", secretBytes);
    const std::string carrier = files.write("cat.bmp", carrierBytes);
};

} // namespace zorvane::cli::test
