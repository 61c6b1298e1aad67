// SPDX-License-Identifier: MIT
#include "CliCommandsFixture.h"
#include "engine/format/HideHeader.h"
#include "engine/format/PasswordScramble.h"
#include "engine/format/RepeatingKeyXor.h"
#include "identity/AppInfo.h"
#include "tests/support/LockedFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zorvane::cli::test {
namespace {

TEST_F(CliCommandsTest, HideThenUnhideGivesBackTheSecret)
{
    const CliOutcome hidden = run({"hide", "--ordinary", secret, carrier, files.file("out"),
                                   "--password-file", passwordFile("p", "hunter22\n")});
    ASSERT_EQ(hidden.exitCode, 0) << hidden.err;
    const std::string target = files.file("out.bmp");
    EXPECT_EQ(hidden.out, "The secret file has been hidden and saved as " + target + "\n");
    EXPECT_EQ(hidden.err, ReadablePasswordNote);
    const std::string targetBytes = ReadWholeFile(target);
    ASSERT_EQ(targetBytes.size(), 100u + 13u + HideHeaderSize);
    EXPECT_EQ(targetBytes.substr(0, 100), carrierBytes);

    const CliOutcome unhidden = run({"unhide", target, "--password-stdin"}, "hunter22\n");
    ASSERT_EQ(unhidden.exitCode, 0) << unhidden.err;
    const std::string secretCopy = files.file("!notes.txt");
    EXPECT_EQ(unhidden.out, "The secret file has been got and saved as " + secretCopy + "\n");
    EXPECT_EQ(ReadWholeFile(secretCopy), secretBytes);
    EXPECT_EQ(ReadWholeFile(target), targetBytes);
    EXPECT_EQ(ReadWholeFile(carrier), carrierBytes);
    EXPECT_EQ(ReadWholeFile(secret), secretBytes);
}

// A carrier that ends in an ordinary block gives its password away: a sealed password
// that holds it or lies a few edits from it is refused, and nothing is written.
TEST_F(CliCommandsTest, SealedPasswordStaysClearOfTheCarriersReadableOne)
{
    ASSERT_EQ(run({"hide", "--ordinary", secret, carrier, files.file("out"), "--password-stdin"},
                  "Tulip7Rose12\n")
                  .exitCode,
              0);
    const std::string target = files.file("out.bmp");
    for (const char* password : {"tulip7 rose12 and then some\n", "uTlpi7Rose12!\n"}) {
        const CliOutcome sealed =
            run({"hide", secret, target, files.file("sealed"), "--password-stdin"}, password);
        EXPECT_EQ(sealed.exitCode, 2);
        EXPECT_NE(sealed.err.find("the password of the file's ordinary hidden block"),
                  std::string::npos)
            << sealed.err;
        EXPECT_FALSE(std::filesystem::exists(files.file("sealed.bmp")));
    }
    EXPECT_EQ(run({"hide", secret, target, files.file("sealed"), "--password-stdin"},
                  "quartz ember 61 walrus tide\n")
                  .exitCode,
              0);
}

TEST_F(CliCommandsTest, ChangedPasswordReplacesTheOldOne)
{
    const std::string target = hideWithP();
    const std::string before = ReadWholeFile(target);
    const CliOutcome changed =
        run({"passwd", target, "--password-file", passwordFile("p", "hunter22"),
             "--new-password-file", passwordFile("q", "swordfish\r\n")});
    ASSERT_EQ(changed.exitCode, 0) << changed.err;
    EXPECT_EQ(changed.out, "The password has been changed for " + target + "\n");
    EXPECT_EQ(changed.err, ReadablePasswordNote);
    const std::string after = ReadWholeFile(target);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, 100), carrierBytes);
    EXPECT_NE(after, before);

    EXPECT_EQ(run({"unhide", target, "--password-stdin"}, "hunter22\n").exitCode, 1);
    ASSERT_EQ(run({"unhide", target, "--password-stdin"}, "swordfish\n").exitCode, 0);
    EXPECT_EQ(ReadWholeFile(files.file("!notes.txt")), secretBytes);

    // Both passwords on standard input, old one first: back to the first password.
    const CliOutcome back =
        run({"passwd", target, "-q", "--password-stdin"}, "swordfish\nhunter22\n");
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(back.err, "");
    EXPECT_EQ(ReadWholeFile(target), before);
}

// Clean cuts the file short in place: every name of it is cleaned, and it needs no
// room on the disk (here, no byte may be written at all).
TEST_F(CliCommandsTest, CleanRestoresTheCarrierUnderEveryName)
{
    const std::string target = hideWithP();
    const std::string otherName = files.file("other-name.bmp");
    ASSERT_EQ(::link(target.c_str(), otherName.c_str()), 0);
    const CliOutcome cleaned = run({"clean", target, "--password-stdin"}, "hunter22\n", 0);
    ASSERT_EQ(cleaned.exitCode, 0) << cleaned.err;
    EXPECT_EQ(cleaned.out, target + " has reverted to type\n");
    EXPECT_EQ(ReadWholeFile(target), carrierBytes);
    EXPECT_EQ(ReadWholeFile(otherName), carrierBytes);

    const CliOutcome again = run({"clean", target, "--password-stdin"}, "hunter22\n");
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, NotFoundLine);
    EXPECT_EQ(ReadWholeFile(target), carrierBytes);
}

// Every command on a sealed file, at the real Argon2id cost (about a second per
// password check).
TEST_F(CliCommandsTest, SealedFileWorksWithEveryCommandAndShowsNothing)
{
    const std::string password = "a passphrase longer than twelve";
    const CliOutcome hidden = run({"hide", "--seal", secret, carrier, files.file("out"),
                                   "--password-file", passwordFile("p", password)});
    ASSERT_EQ(hidden.exitCode, 0) << hidden.err;
    const std::string target = files.file("out.bmp");
    EXPECT_EQ(hidden.out, "The secret file has been sealed with strong encryption and saved as " +
                              target + "\n");
    const std::string targetBytes = ReadWholeFile(target);
    EXPECT_EQ(targetBytes.substr(0, 100), carrierBytes);
    for (const std::string& shown : {std::string("notes.txt"), secretBytes, password}) {
        EXPECT_EQ(targetBytes.find(shown), std::string::npos) << shown;
    }

    const Snapshot before = snapshot();
    const CliOutcome wrong = run({"unhide", target, "--password-stdin"}, "hunter22\n");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(wrong.err, NotFoundLine);
    EXPECT_EQ(snapshot(), before);

    // 256 characters, the most a sealed password may have.
    const std::string newPassword = LongPassphrase;
    const CliOutcome changed =
        run({"passwd", target, "--password-stdin"}, password + "\n" + newPassword + "\n");
    ASSERT_EQ(changed.exitCode, 0) << changed.err;
    EXPECT_EQ(changed.err, "") << "a sealed password is not given away";
    EXPECT_EQ(run({"unhide", target, "--password-stdin"}, password + "\n").exitCode, 1);
    const CliOutcome unhidden = run({"unhide", target, "--password-stdin"}, newPassword + "\n");
    ASSERT_EQ(unhidden.exitCode, 0) << unhidden.err;
    EXPECT_EQ(ReadWholeFile(files.file("!notes.txt")), secretBytes);

    const CliOutcome cleaned = run({"clean", target, "--password-stdin"}, newPassword + "\n");
    ASSERT_EQ(cleaned.exitCode, 0) << cleaned.err;
    EXPECT_EQ(ReadWholeFile(target), carrierBytes);
}

// Two runs on one carrier at the same moment: one of them does its work, the other
// waits for it and then finds the file as the first left it, or is refused; never
// does a run report success for work that was lost.
TEST_F(CliCommandsTest, TwoRunsOnOneCarrierNeverLoseAnUpdate)
{
    const std::string big = files.write("big.bmp", PatternBytes(24 * 1024 * 1024, 3));
    const std::string hidden = files.file("big-hidden.bmp");
    for (int trial = 0; trial < 3; ++trial) {
        SCOPED_TRACE(trial);
        ASSERT_EQ(run({"hide", "--ordinary", secret, big, hidden, "--force", "--password-stdin"},
                      "hunter22\n")
                      .exitCode,
                  0);
        CliOutcome passwd;
        CliOutcome clean;
        std::thread first([&] {
            passwd = run({"passwd", hidden, "--password-stdin"}, "hunter22\nswordfish\n");
        });
        std::thread second([&] {
            clean = run({"clean", hidden, "--password-stdin"}, "hunter22\n");
        });
        first.join();
        second.join();

        ASSERT_NE(passwd.exitCode == 0, clean.exitCode == 0) << passwd.err << clean.err;
        if (clean.exitCode == 0) {
            EXPECT_EQ(ReadWholeFile(hidden), ReadWholeFile(big));
        } else {
            EXPECT_EQ(
                run({"unhide", hidden, "--force", "--password-stdin"}, "swordfish\n").exitCode, 0);
            EXPECT_EQ(ReadWholeFile(files.file("!notes.txt")), secretBytes);
        }
    }
}

struct NotFoundCase
{
    const char* name;
    std::vector<std::string> arguments; // the carrier is appended
    const char* stdinText;
    bool onHiddenFile;

    friend void PrintTo(const NotFoundCase& c, std::ostream* out) { *out << c.name; }
};

class CliNotFoundTest : public CliCommandsTest, public testing::WithParamInterface<NotFoundCase>
{};

TEST_P(CliNotFoundTest, ChangesNothing)
{
    const NotFoundCase& c = GetParam();
    const std::string target = c.onHiddenFile ? hideWithP() : carrier;
    const Snapshot before = snapshot();
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back(target);
    const CliOutcome outcome = run(arguments, c.stdinText);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, NotFoundLine);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliNotFoundTest,
    testing::Values(
        NotFoundCase{"UnhideSameLength", {"unhide", "--password-stdin"}, "hunter23\n", true},
        // A password being checked may have any length.
        NotFoundCase{"UnhideOneCharacter", {"unhide", "--password-stdin"}, "h\n", true},
        // The new password is never asked for when the old one is wrong.
        NotFoundCase{"Passwd", {"passwd", "--password-stdin"}, "hunter23\n", true},
        NotFoundCase{"Clean", {"clean", "--password-stdin"}, "Hunter22\n", true},
        NotFoundCase{"OrdinaryPicture", {"unhide", "--password-stdin"}, "hunter22\n", false}),
    [](const auto& info) { return info.param.name; });

struct RefusedCase
{
    const char* name;
    std::vector<std::string> arguments; // "{x}" stands for the file x of the test folder
    const char* stdinText;
    const char* expectedError;

    friend void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }
};

class CliRefusedTest : public CliCommandsTest, public testing::WithParamInterface<RefusedCase>
{};

// Refused input exits with 2 before anything is written.
TEST_P(CliRefusedTest, ExplainsAndWritesNothing)
{
    const RefusedCase& c = GetParam();
    hideWithP();
    files.write("small.txt", "twelve bytes");
    files.write("small.bmp", PatternBytes(99, 2));
    files.write("star*.txt", "a name that cannot be stored");
    files.write(std::string(47, 'n') + ".txt", "its name and size do not fit in the header");
    files.makeFolder("folder");
    files.write("nul-password", std::string("\0\0\0\0\0\n", 6));
    files.write("big-password", std::string(4097, 'p'));
    const Snapshot before = snapshot();

    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments) {
        const bool isFile = argument.starts_with('{') && argument.ends_with('}');
        arguments.push_back(isFile ? files.file(argument.substr(1, argument.size() - 2))
                                   : argument);
    }
    const CliOutcome outcome = run(arguments, c.stdinText);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_TRUE(outcome.err.starts_with("zorvane-cli: ")) << outcome.err;
    EXPECT_NE(outcome.err.find(c.expectedError), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find("hunter22"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(snapshot(), before);
}

const std::string PasswordOf257 = LongPassphrase + "p\n";
const std::string PasswordOf4097 = std::string(4097, 'p') + "\n";

const std::vector<std::string> SealNotes{"hide", "{notes.txt}", "{cat.bmp}", "{out}",
                                         "--password-stdin"};
const std::vector<std::string> HideNotes{"hide",      "--ordinary", "{notes.txt}",
                                         "{cat.bmp}", "{out}",      "--password-stdin"};

INSTANTIATE_TEST_SUITE_P(
    Cases, CliRefusedTest,
    testing::Values(
        RefusedCase{"SecretTooSmall",
                    {"hide", "--ordinary", "{small.txt}", "{cat.bmp}", "{out}", "--password-stdin"},
                    "hunter22\n",
                    "the secret file is too small"},
        RefusedCase{
            "CarrierTooSmall",
            {"hide", "--ordinary", "{notes.txt}", "{small.bmp}", "{out}", "--password-stdin"},
            "hunter22\n",
            "the carrier file must be more than 100Byte"},
        RefusedCase{"UnhideTooSmall",
                    {"unhide", "{small.bmp}", "--password-stdin"},
                    "hunter22\n",
                    "the file must be more than 100Byte"},
        RefusedCase{"PasswdTooSmall",
                    {"passwd", "{small.bmp}", "--password-stdin"},
                    "hunter22\nswordfish\n",
                    "the file must be more than 100Byte"},
        RefusedCase{"CleanTooSmall",
                    {"clean", "{small.bmp}", "--password-stdin"},
                    "hunter22\n",
                    "the file must be more than 100Byte"},
        RefusedCase{"SecretNameWithStar",
                    {"hide", "--ordinary", "{star*.txt}", "{cat.bmp}", "{out}", "--password-stdin"},
                    "hunter22\n",
                    "star*.txt"},
        RefusedCase{"SecretNameTooLong",
                    {"hide", "--ordinary", "{" + std::string(47, 'n') + ".txt}", "{cat.bmp}",
                     "{out}", "--password-stdin"},
                    "hunter22\n",
                    "nnn.txt"},
        RefusedCase{
            "TargetIsFolder",
            {"hide", "--ordinary", "{notes.txt}", "{cat.bmp}", "{folder}", "--password-stdin"},
            "hunter22\n",
            "the target must name a file"},
        RefusedCase{"TargetEmpty",
                    {"hide", "--ordinary", "{notes.txt}", "{cat.bmp}", "", "--password-stdin"},
                    "hunter22\n",
                    "the target must name a file"},
        RefusedCase{"PasswordOfFour", HideNotes, "abcd\n", "The length of the password is invalid"},
        RefusedCase{"PasswordOfThirteen", HideNotes, "abcdefghijklm\n",
                    "The length of the password is invalid"},
        // The rule of sealed passwords: 13 to 256 characters, not easy to guess.
        RefusedCase{"SealedPasswordOfTwelve", SealNotes, "twelve chars\n",
                    "between 13 and 256 characters"},
        RefusedCase{"SealedPasswordOf257", SealNotes, PasswordOf257.c_str(),
                    "between 13 and 256 characters"},
        RefusedCase{"SealedPasswordRepeated", SealNotes, "zzzzzzzzzzzzzzzz\n",
                    "The password is too easy to guess: a part repeated (about 8 bits; 40 are "
                    "needed). Several words that do not belong together help, or a generated "
                    "passphrase"},
        RefusedCase{"SealedPasswordCommonWordWithDigits", SealNotes, "strawberry582\n",
                    "too easy to guess: a common password (about 23 bits"},
        RefusedCase{"SealedPasswordKeyboardWalk", SealNotes, "qazwsxedcrfvtgb\n",
                    "too easy to guess: a common password (about 13 bits"},
        RefusedCase{"SealedPasswordRepeatedWord", SealNotes, "monkey-monkey-monkey-monkey\n",
                    "too easy to guess: a part repeated (about 13 bits"},
        // The names of the files are words a guesser tries first.
        RefusedCase{"SealedPasswordOfTheTargetsName",
                    {"hide", "{notes.txt}", "{cat.bmp}", "{kvarnholmen-skiss}", "--password-stdin"},
                    "kvarnholmen skiss 7\n",
                    "too easy to guess: a name or example that guessers try first"},
        RefusedCase{"SealedSecretNameWithStar",
                    {"hide", "--seal", "{star*.txt}", "{cat.bmp}", "{out}", "--password-stdin"},
                    "hunter22\n",
                    "star*.txt"},
        RefusedCase{"EmptyPassword", HideNotes, "\n", "have not input password"},
        RefusedCase{"NoPasswordOnStdin",
                    {"unhide", "{hidden.bmp}", "--password-stdin"},
                    "",
                    "have not input password"},
        RefusedCase{"NewPasswordTooLong",
                    {"passwd", "{hidden.bmp}", "--password-stdin"},
                    "hunter22\nabcdefghijklm\n",
                    "The length of the password is invalid"},
        RefusedCase{"NewPasswordMissing",
                    {"passwd", "{hidden.bmp}", "--password-stdin"},
                    "hunter22\n",
                    "have not input password"},
        RefusedCase{"NoTerminal", {"unhide", "{hidden.bmp}"}, "hunter22\n", "no terminal"},
        RefusedCase{"PasswordOfNulBytes",
                    {"unhide", "{hidden.bmp}", "--password-file", "{nul-password}"},
                    "",
                    "the password contains a NUL or other control character"},
        RefusedCase{"PasswordWithControlCharacter", HideNotes,
                    "hunt\x1b"
                    "22x\n",
                    "the password contains a NUL or other control character"},
        RefusedCase{"PasswordFileIsFolder",
                    {"unhide", "{hidden.bmp}", "--password-file", "{folder}"},
                    "",
                    "it is a folder"},
        RefusedCase{"PasswordFileIsDevZero",
                    {"unhide", "{hidden.bmp}", "--password-file", "/dev/zero"},
                    "",
                    "larger than 4 KiB"},
        RefusedCase{"PasswordLineWithoutEnd",
                    {"unhide", "{hidden.bmp}", "--password-stdin"},
                    PasswordOf4097.c_str(),
                    "a line longer than 4 KiB"},
        RefusedCase{
            "SecretFromStdinTooSmall",
            {"hide", "-", "{cat.bmp}", "{out}", "--name", "n.txt", "--password-file", "/dev/null"},
            "twelve bytes",
            "the secret file is too small"},
        RefusedCase{"SecretFromStdinNameWithStar",
                    {"hide", "-", "{cat.bmp}", "{out}", "--name", "star*.txt", "--password-file",
                     "/dev/null"},
                    "thirteen byte",
                    "star*.txt"},
        RefusedCase{"SecretFromStdinTargetInTheWay",
                    {"hide", "-", "{cat.bmp}", "{hidden.bmp}", "--name", "n.txt", "--password-file",
                     "/dev/null"},
                    "thirteen byte",
                    "already exists"},
        RefusedCase{"PasswordFileOver4KiB",
                    {"unhide", "{hidden.bmp}", "--password-file", "{big-password}"},
                    "",
                    "larger than 4 KiB"},
        RefusedCase{"PasswordGluedToShortOption",
                    {"unhide", "{hidden.bmp}", "-phunter22"},
                    "",
                    "passwords are never taken from the command line"},
        RefusedCase{"PasswordOnCommandLine",
                    {"unhide", "{hidden.bmp}", "--password=hunter22"},
                    "",
                    "passwords are never taken from the command line"}),
    [](const auto& info) { return info.param.name; });

// The plain header of a secret whose size does not fit the file, enciphered as
// hiding would.
std::string CraftedHeader(std::string_view password)
{
    std::string header = std::string(HideMarker) + "*x.txt*999999*" + std::string(EncryptTag) + "*";
    header.resize(HideHeaderSize - 2, '\0');
    header += "\r\n";
    RepeatingKeyXor(PasswordScramble(password)).apply(header, 0);
    return header;
}

TEST_F(CliCommandsTest, DamagedHiddenBlockIsReportedAndNothingIsWritten)
{
    const std::string damaged =
        files.write("damaged.bmp", carrierBytes + PatternBytes(10, 3) + CraftedHeader("hunter22"));
    const Snapshot before = snapshot();
    for (const char* command : {"unhide", "passwd", "clean"}) {
        const CliOutcome outcome =
            run({command, damaged, "--password-stdin"}, "hunter22\nswordfish\n");
        EXPECT_EQ(outcome.exitCode, 3) << command;
        EXPECT_NE(outcome.err.find(damaged), std::string::npos) << outcome.err;
        EXPECT_EQ(snapshot(), before) << command;
    }
}

struct FileErrorCase
{
    const char* name;
    std::vector<std::string> arguments; // "{x}" stands for the file x of the test folder
    std::optional<long> fileSizeLimit;
    bool locksFolder; // "locked" refuses new files during the run

    friend void PrintTo(const FileErrorCase& c, std::ostream* out) { *out << c.name; }
};

class CliFileErrorTest : public CliCommandsTest, public testing::WithParamInterface<FileErrorCase>
{};

// A file that cannot be read or written exits with 4, leaving every file as it
// was and no temporary file anywhere.
TEST_P(CliFileErrorTest, LeavesEverythingAsItWas)
{
    const FileErrorCase& c = GetParam();
    hideWithP();
    const std::string locked = files.makeFolder("locked");
    const Snapshot before = snapshot();
    std::optional<zorvane::test::LockedFolder> lock;
    if (c.locksFolder) {
        lock.emplace(locked);
        if (!lock->locked()) {
            GTEST_SKIP() << "no way to make a folder refuse new files here";
        }
    }

    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments) {
        const bool isFile = argument.starts_with('{') && argument.ends_with('}');
        arguments.push_back(isFile ? files.file(argument.substr(1, argument.size() - 2))
                                   : argument);
    }
    arguments.push_back("--password-stdin");
    const CliOutcome outcome = run(arguments, "hunter22\n", c.fileSizeLimit);
    lock.reset();
    EXPECT_EQ(outcome.exitCode, 4) << outcome.err;
    EXPECT_TRUE(outcome.err.starts_with("zorvane-cli: ")) << outcome.err;
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(std::filesystem::is_empty(locked));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliFileErrorTest,
    testing::Values(
        FileErrorCase{"TargetFolderMissing",
                      {"hide", "--ordinary", "{notes.txt}", "{cat.bmp}", "{missing/out}"},
                      std::nullopt,
                      false},
        FileErrorCase{"TargetUnderAFile",
                      {"hide", "--ordinary", "{notes.txt}", "{cat.bmp}", "{notes.txt/out}"},
                      std::nullopt,
                      false},
        FileErrorCase{"TargetFolderReadOnly",
                      {"hide", "--ordinary", "{notes.txt}", "{cat.bmp}", "{locked/out}"},
                      std::nullopt,
                      true},
        // The 203-byte target is written straight: the device fills late or early in it.
        FileErrorCase{"DiskFullLateInTarget",
                      {"hide", "--ordinary", "{notes.txt}", "{cat.bmp}", "{out}"},
                      150,
                      false},
        FileErrorCase{"DiskFullEarlyInTarget",
                      {"hide", "--ordinary", "{notes.txt}", "{cat.bmp}", "{out}"},
                      50,
                      false},
        FileErrorCase{"DiskFullWhileUnhiding", {"unhide", "{hidden.bmp}"}, 5, false},
        FileErrorCase{"CarrierMissing", {"unhide", "{nothing.bmp}"}, std::nullopt, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(CliCommandsTest, HelpAndVersion)
{
    const CliOutcome version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "zorvane-cli " + std::string(appinfo::Version) + "\n");
    const CliOutcome help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Exit status:"), std::string::npos);
    EXPECT_EQ(run({}).exitCode, 2);
}

} // namespace
} // namespace zorvane::cli::test
