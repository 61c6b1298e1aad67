// SPDX-License-Identifier: MIT
#include "StandardInputSecret.h"
#include "engine/format/PasswordScramble.h"
#include "engine/zorvane/HiddenCarrier.h"
#include "engine/zorvane/HideFormat.h"
#include "tests/support/FastVersion3Hashing.h"
#include "tests/support/GuardedText.h"
#include "tests/support/PatternBytes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace zorvane::cli::test {

using zorvane::test::PatternBytes;
using zorvane::test::ReadWholeFile;
using zorvane::test::TempFolder;
namespace {

// Feeds `bytes` through a pipe, as a shell feeds standard input, and spools them.
CliResult<SecretInput> SpoolThroughPipe(const std::string& bytes, const TempFolder& near,
                                        const TempFolder& work)
{
    int ends[2] = {-1, -1};
    EXPECT_EQ(::pipe(ends), 0);
    std::thread writer([&bytes, in = ends[1]] {
        std::string_view left = bytes;
        while (!left.empty()) {
            const ssize_t put = ::write(in, left.data(), left.size());
            if (put <= 0) {
                break;
            }
            left.remove_prefix(static_cast<std::size_t>(put));
        }
        ::close(in);
    });
    auto spooled = SpoolSecret(ends[0], near.path(), work.path());
    writer.join();
    ::close(ends[0]);
    return spooled;
}

// The secret read from standard input waits in an unnamed file, enciphered under a key
// of this run: the bytes on disk are not the input, yet every hide reads the input back
// from it, at any position.
TEST(StandardInputSpoolTest, KeepsTheInputEncipheredAndHidesItWhole)
{
    TempFolder files;
    TempFolder work;
    // Several pieces of the copy, and an end inside a keystream block.
    const std::string input = PatternBytes(300 * 1024 + 5, 9);
    auto spooled = SpoolThroughPipe(input, files, work);
    ASSERT_TRUE(spooled) << spooled.error().message;
    ASSERT_EQ(spooled->size, input.size());
    EXPECT_TRUE(files.names().empty()) << "the spool has a name";

    std::string onDisk(input.size(), '\0');
    ASSERT_EQ(::pread(spooled->file.descriptor(), onDisk.data(), onDisk.size(), 0),
              static_cast<ssize_t>(onDisk.size()));
    std::size_t sameBytes = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        sameBytes += onDisk[i] == input[i] ? 1 : 0;
    }
    EXPECT_LT(sameBytes, input.size() / 100) << "plain bytes reached the disk";

    std::string piece(1000, '\0');
    ASSERT_TRUE(spooled->file.readAt(70001, piece)); // starts inside a keystream block
    EXPECT_EQ(piece, input.substr(70001, 1000));

    const std::string carrier = files.write("cat.bmp", PatternBytes(1000, 2));
    const std::string password = "a long sealing passphrase";
    const EngineContext fast;
    const zorvane::test::FastVersion3Hashing fastHashing;
    // A name both formats store, so that one taken secret serves both hides.
    auto taken = HideFormat::Sealed().takeSecret(std::move(*spooled), "piped.bin");
    ASSERT_TRUE(taken) << taken.error().message();
    for (const HideFormat format : {HideFormat::Ordinary(), HideFormat::Sealed()}) {
        SCOPED_TRACE(format.seals() ? "sealed" : "ordinary");
        const std::string target = files.file(format.seals() ? "sealed.bmp" : "hidden.bmp");
        const Status hidden =
            format.hide(*taken, carrier, target, zorvane::test::Guarded(password), fast);
        ASSERT_TRUE(hidden) << hidden.error().message();
        auto opened = HiddenCarrier::Open(target, zorvane::test::Guarded(password), fast);
        ASSERT_TRUE(opened) << opened.error().message();
        const auto unhidden = opened->unhideTo(files.file("piped.bin"), fast);
        ASSERT_TRUE(unhidden) << unhidden.error().message();
        EXPECT_EQ(ReadWholeFile(*unhidden), input);
    }
}

} // namespace
} // namespace zorvane::cli::test
