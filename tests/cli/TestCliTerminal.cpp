// SPDX-License-Identifier: MIT
#include "CliProcess.h"
#include "PtySession.h"
#include "tests/support/PatternBytes.h"
#include "tests/support/TempFolder.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sys/wait.h>

namespace zorvane::cli::test {

using zorvane::test::PatternBytes;
using zorvane::test::ReadWholeFile;
using zorvane::test::TempFolder;
namespace {

// Passwords typed at a terminal: never shown, asked twice when being set, and
// the terminal is given back as it was even when the user interrupts.
class CliTerminalTest : public testing::Test
{
protected:
    std::vector<std::string> hideArguments() const
    {
        return {"--work-dir", work.path(),          "hide", "--ordinary", secret,
                carrier,      files.file("out.bmp")};
    }

    TempFolder files;
    TempFolder work;
    TempFolder logs; // standard error, where a run sends it to a file
    const std::string secret = files.write("notes.txt", "thirteen byte");
    const std::string carrier = files.write("cat.bmp", PatternBytes(100, 1));
};

TEST_F(CliTerminalTest, PasswordTypedTwiceIsNeverShown)
{
    PtySession session(hideArguments());
    ASSERT_TRUE(session.waitFor("Password: ")) << session.screen();
    EXPECT_FALSE(session.mode().c_lflag & ECHO);
    session.type("hunter22\n");
    ASSERT_TRUE(session.waitFor("Retype password: ")) << session.screen();
    session.type("hunter22\n");
    const int status = session.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << session.screen();
    EXPECT_EQ(session.screen().find("hunter22"), std::string::npos) << session.screen();
    EXPECT_TRUE(session.mode().c_lflag & ECHO);

    const CliOutcome unhidden = RunCliProcess(
        {{"--work-dir", work.path(), "unhide", files.file("out.bmp"), "--password-stdin"},
         "hunter22\n",
         std::nullopt});
    EXPECT_EQ(unhidden.exitCode, 0) << unhidden.err;
}

// An empty answer to a sealed file's new password offers a generated passphrase: shown
// once, on the terminal itself, used when the user says y, and it opens the file. Neither
// it nor a prompt goes to standard error, which "2>log" would keep in a file.
TEST_F(CliTerminalTest, EmptyAnswerOffersAGeneratedPassphrase)
{
    const std::string log = logs.file("stderr.log");
    PtySession session({"--work-dir", work.path(), "hide", secret, carrier, files.file("out.bmp")},
                       log);
    ASSERT_TRUE(session.waitFor("Password: ")) << session.screen();
    session.type("\n");
    ASSERT_TRUE(session.waitFor("type y to use it")) << session.screen();
    std::smatch found;
    const std::string screen = session.screen();
    ASSERT_TRUE(std::regex_search(screen, found, std::regex("[2-9a-z]{5}(-[2-9a-z]{5}){3}")))
        << screen;
    const std::string passphrase = found.str();
    session.type("y\n");
    const int status = session.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << session.screen() << ReadWholeFile(log);
    EXPECT_EQ(session.screen().find(passphrase, session.screen().find(passphrase) + 1),
              std::string::npos);
    const std::string logged = ReadWholeFile(log);
    EXPECT_EQ(logged.find(passphrase), std::string::npos) << logged;
    EXPECT_EQ(logged.find("assword"), std::string::npos) << logged;
    std::filesystem::remove(log);

    const CliOutcome unhidden = RunCliProcess(
        {{"--work-dir", work.path(), "unhide", files.file("out.bmp"), "--password-stdin"},
         passphrase + "\n",
         std::nullopt});
    EXPECT_EQ(unhidden.exitCode, 0) << unhidden.err;
}

// A password read from a descriptor or file that is the terminal is read as the prompt
// reads it: echo off, the prompt on the terminal, the echo given back afterwards.
TEST_F(CliTerminalTest, PasswordFromATerminalSourceIsNeverShown)
{
    const CliOutcome hidden =
        RunCliProcess({{"--work-dir", work.path(), "hide", "--ordinary", secret, carrier,
                        files.file("hidden"), "--password-stdin"},
                       "hunter22\n",
                       std::nullopt});
    ASSERT_EQ(hidden.exitCode, 0) << hidden.err;
    const std::vector<std::vector<std::string>> sources{
        {"--password-stdin"}, {"--password-fd", "0"}, {"--password-file", "/dev/tty"}};
    for (const std::vector<std::string>& source : sources) {
        SCOPED_TRACE(source.front());
        const std::string log = logs.file("stderr.log");
        std::vector<std::string> arguments{"--work-dir", work.path(),
                                           "unhide",     files.file("hidden.bmp"),
                                           "-o",         files.file("got.txt")};
        arguments.insert(arguments.end(), source.begin(), source.end());
        PtySession session(arguments, log);
        ASSERT_TRUE(session.waitFor("Password: ")) << session.screen() << ReadWholeFile(log);
        EXPECT_FALSE(session.mode().c_lflag & ECHO);
        session.type("hunter22\n");
        const int status = session.finish();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << session.screen() << ReadWholeFile(log);
        EXPECT_EQ(session.screen().find("hunter22"), std::string::npos) << session.screen();
        EXPECT_TRUE(session.mode().c_lflag & ECHO);
        EXPECT_EQ(ReadWholeFile(files.file("got.txt")), "thirteen byte");
        std::filesystem::remove(files.file("got.txt"));
        std::filesystem::remove(log);
    }
}

// A new password from any source that is the terminal is typed unseen, so it is asked
// twice: a mismatch writes nothing and says so; the same password twice hides.
TEST_F(CliTerminalTest, NewPasswordFromATerminalSourceIsAskedTwice)
{
    const std::vector<std::vector<std::string>> sources{
        {"--password-stdin"}, {"--password-fd", "0"}, {"--password-file", "/dev/tty"}};
    for (const std::vector<std::string>& source : sources) {
        SCOPED_TRACE(source.front());
        for (const bool same : {false, true}) {
            std::vector<std::string> arguments = hideArguments();
            arguments.insert(arguments.end(), source.begin(), source.end());
            PtySession session(arguments);
            ASSERT_TRUE(session.waitFor("Password: ")) << session.screen();
            session.type("hunter22\n");
            ASSERT_TRUE(session.waitFor("Retype password: ")) << session.screen();
            EXPECT_FALSE(session.mode().c_lflag & ECHO);
            session.type(same ? "hunter22\n" : "hunter32\n");
            const int status = session.finish();
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(session.screen().find("hunter"), std::string::npos) << session.screen();
            if (!same) {
                EXPECT_EQ(WEXITSTATUS(status), 2);
                EXPECT_NE(session.screen().find("The two passwords do not match"),
                          std::string::npos)
                    << session.screen();
                EXPECT_EQ(files.names(), (std::vector<std::string>{"cat.bmp", "notes.txt"}));
                continue;
            }
            EXPECT_EQ(WEXITSTATUS(status), 0) << session.screen();
            const CliOutcome unhidden =
                RunCliProcess({{"--work-dir", work.path(), "unhide", files.file("out.bmp"), "-o",
                                files.file("got.txt"), "--password-stdin"},
                               "hunter22\n",
                               std::nullopt});
            EXPECT_EQ(unhidden.exitCode, 0) << unhidden.err;
            std::filesystem::remove(files.file("out.bmp"));
            std::filesystem::remove(files.file("got.txt"));
        }
    }
}

// While a password is being typed the process is already out of reach of core dumps.
TEST_F(CliTerminalTest, PasswordPromptRunsWithoutCoreDumps)
{
    PtySession session(hideArguments());
    ASSERT_TRUE(session.waitFor("Password: ")) << session.screen();
    const std::string limits = ReadWholeFile("/proc/" + std::to_string(session.pid()) + "/limits");
    EXPECT_TRUE(std::regex_search(limits, std::regex("Max core file size +0 +0 "))) << limits;
    session.type("\x03");
    static_cast<void>(session.finish());
}

TEST_F(CliTerminalTest, MismatchedRetypeWritesNothing)
{
    PtySession session(hideArguments());
    ASSERT_TRUE(session.waitFor("Password: ")) << session.screen();
    session.type("hunter22\n");
    ASSERT_TRUE(session.waitFor("Retype password: ")) << session.screen();
    session.type("hunter23\n");
    const int status = session.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(session.screen().find("zorvane-cli: The two passwords do not match"),
              std::string::npos)
        << session.screen();
    EXPECT_EQ(files.names(), (std::vector<std::string>{"cat.bmp", "notes.txt"}));
    EXPECT_TRUE(work.names().empty());
}

TEST_F(CliTerminalTest, InterruptAtThePromptGivesTheEchoBack)
{
    PtySession session(hideArguments());
    ASSERT_TRUE(session.waitFor("Password: ")) << session.screen();
    ASSERT_FALSE(session.mode().c_lflag & ECHO);
    session.type("hun\x03");
    const int status = session.finish();
    ASSERT_TRUE(WIFSIGNALED(status)) << session.screen();
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_TRUE(session.mode().c_lflag & ECHO);
    EXPECT_EQ(files.names(), (std::vector<std::string>{"cat.bmp", "notes.txt"}));
}

} // namespace
} // namespace zorvane::cli::test
