// SPDX-License-Identifier: MIT
#include "CliArguments.h"
#include "CommandTable.h"
#include "HelpText.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace zorvane::cli {
namespace {

std::expected<CliArguments, std::string> Parse(std::vector<std::string> arguments)
{
    return ParseCliArguments(arguments);
}

TEST(CliArgumentsTest, TakesOptionsAnywhereAndInBothSpellings)
{
    const auto parsed = Parse(
        {"--work-dir", "/w", "passwd", "c.bmp", "--password-file=/p", "--new-password-file", "/n"});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->command, Command::Passwd);
    EXPECT_EQ(parsed->operands, std::vector<std::string>{"c.bmp"});
    EXPECT_EQ(parsed->workDir, "/w");
    EXPECT_EQ(parsed->passwordFile, "/p");
    EXPECT_EQ(parsed->newPasswordFile, "/n");
    EXPECT_FALSE(parsed->passwordStdin);
}

TEST(CliArgumentsTest, DoubleDashEndsOptions)
{
    const auto parsed = Parse({"--password-stdin", "hide", "--", "-secret", "c.bmp", "-t"});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->operands, (std::vector<std::string>{"-secret", "c.bmp", "-t"}));
    EXPECT_TRUE(parsed->passwordStdin);
    EXPECT_FALSE(parsed->ordinary);
}

TEST(CliArgumentsTest, SecretFromStandardInputAndPasswordsFromADescriptor)
{
    const auto parsed =
        Parse({"hide", "-", "c.bmp", "t", "--name", "notes.txt", "--password-fd", "3"});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->operands, (std::vector<std::string>{"-", "c.bmp", "t"}));
    EXPECT_EQ(parsed->secretName, "notes.txt");
    EXPECT_EQ(parsed->passwordFd, 3);
    EXPECT_FALSE(parsed->passwordStdin);
}

// hide seals unless told --ordinary; --seal stays accepted for scripts that give it.
TEST(CliArgumentsTest, HideSealsUnlessOrdinary)
{
    const std::vector<std::pair<std::vector<std::string>, bool>> cases{
        {{"hide", "s", "c.bmp", "t"}, false},
        {{"hide", "--seal", "s", "c.bmp", "t"}, false},
        {{"hide", "--ordinary", "s", "c.bmp", "t"}, true},
    };
    for (const auto& [arguments, ordinary] : cases) {
        const auto parsed = Parse(arguments);
        ASSERT_TRUE(parsed) << parsed.error();
        EXPECT_EQ(parsed->operands, (std::vector<std::string>{"s", "c.bmp", "t"}));
        EXPECT_EQ(parsed->ordinary, ordinary) << arguments[1];
    }
}

TEST(CliArgumentsTest, HelpAndVersionWinOverTheCommand)
{
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"help"}, {"hide", "a", "--help"}}) {
        const auto parsed = Parse(arguments);
        ASSERT_TRUE(parsed) << arguments.front();
        EXPECT_EQ(parsed->command, Command::Help) << arguments.front();
    }
    const std::vector<std::pair<std::vector<std::string>, std::optional<Command>>> topics{
        {{"--help"}, std::nullopt},
        {{"hide", "a", "--help"}, Command::Hide},
        {{"--work-dir", "w", "info", "-h"}, Command::Info},
        {{"--help", "passwd"}, Command::Passwd},
        {{"help", "clean"}, Command::Clean},
        {{"help", "nothing"}, std::nullopt}};
    for (const auto& [arguments, topic] : topics) {
        const auto parsed = Parse(arguments);
        ASSERT_TRUE(parsed) << arguments.back();
        EXPECT_EQ(parsed->helpTopic, topic) << arguments.back();
    }
    const auto version = Parse({"unhide", "--version"});
    ASSERT_TRUE(version);
    EXPECT_EQ(version->command, Command::Version);
}

// The usage text and the parser come from one table: a command takes exactly the
// options its usage lists.
TEST(CliArgumentsTest, CommandsTakeExactlyTheOptionsTheirUsageLists)
{
    for (const CommandDeclaration& command : AllCommands()) {
        if (command.options.empty()) {
            continue;
        }
        const std::string usage = CommandHelpText(command.command);
        for (const OptionSpec& option : AllOptions()) {
            if (option.id == OptionId::Help || option.id == OptionId::Version) {
                continue;
            }
            // --name goes with a secret read from standard input.
            const bool secretFromStdin =
                option.id == OptionId::SecretName && command.command == Command::Hide;
            std::vector<std::string> arguments{std::string(command.word)};
            for (std::size_t operand = 0; operand < command.operandCount; ++operand) {
                arguments.push_back(
                    secretFromStdin && operand == 0 ? "-" : "f" + std::to_string(operand));
            }
            arguments.push_back(std::string(option.longName));
            if (!option.valueName.empty()) {
                arguments.push_back(option.id == OptionId::PasswordFd ? "3" : "v");
            }
            const bool listed = usage.find(std::string(option.longName) + ' ') != std::string::npos;
            EXPECT_EQ(Parse(arguments).has_value(), listed)
                << command.word << ' ' << option.longName;
        }
    }
}

struct RejectedCase
{
    std::vector<std::string> arguments;
    const char* expectedText;
};

// Shown in test names and failure messages.
void PrintTo(const RejectedCase& c, std::ostream* out)
{
    *out << "zorvane-cli";
    for (const auto& argument : c.arguments) {
        *out << ' ' << argument;
    }
}

class CliArgumentsRejectTest : public testing::TestWithParam<RejectedCase>
{};

// A value that could be a password must never come back in the message.
constexpr const char* Secret = "hunter22";

TEST_P(CliArgumentsRejectTest, ExplainsWithoutRepeatingValues)
{
    const auto parsed = Parse(GetParam().arguments);
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.error().find(GetParam().expectedText), std::string::npos) << parsed.error();
    EXPECT_EQ(parsed.error().find(Secret), std::string::npos) << parsed.error();
    EXPECT_TRUE(std::ranges::none_of(parsed.error(), [](char byte) {
        return static_cast<unsigned char>(byte) < 0x20;
    })) << "a control character reaches the terminal";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliArgumentsRejectTest,
    testing::Values(
        RejectedCase{{}, "no command"}, RejectedCase{{"hidee", "a"}, "unknown command"},
        RejectedCase{{Secret, "c.bmp"}, "unknown command"},
        RejectedCase{{"unhide", "c.bmp", "--password-fd", "x3"}, "--password-fd needs the number"},
        RejectedCase{{"unhide", "c.bmp", "--password-fd=-1"}, "--password-fd needs the number"},
        RejectedCase{{"unhide", "c.bmp", "--password-fd", "99999999999"},
                     "--password-fd needs the number"},
        RejectedCase{{"unhide", "c.bmp", "--password-fd", "3", "--password-stdin"},
                     "exclude each other"},
        RejectedCase{{"hide", "-", "c", "t"}, "needs --name NAME"},
        RejectedCase{{"hide", "s", "c", "t", "--name", "n"}, "--name is only for a secret read"},
        RejectedCase{{"unhide", "c.bmp", "--name", "n"}, "--name is only for hide"},
        RejectedCase{{"hide", "-", "c", "t", "--name", "n", "--password-stdin"},
                     "the password cannot"},
        RejectedCase{{"hide", "-", "c", "t", "--name", "n", "--password-fd", "0"},
                     "the password cannot"},
        RejectedCase{{"hide", "s", "-", "t", "--name", "n"}, "'-' is not taken as a file"},
        RejectedCase{{"hide", "s", "c"}, "hide takes SECRET CARRIER TARGET, 2 arguments given"},
        RejectedCase{{"unhide", "c.bmp", Secret}, "unhide takes CARRIER, 2 arguments given"},
        RejectedCase{{"clean"}, "clean takes CARRIER, 0 arguments given"},
        RejectedCase{{"unhide", "c.bmp", "--password", Secret}, "passwords are never taken"},
        RejectedCase{{"unhide", "c.bmp", "--password=hunter22"}, "unknown option --password "},
        RejectedCase{{"unhide", "c.bmp", "-p", Secret}, "passwords are never taken"},
        RejectedCase{{"unhide", "c.bmp", "-phunter22"}, "passwords are never taken"},
        RejectedCase{{"unhide", "c.bmp", "-xhunter22"}, "unknown option (not shown"},
        RejectedCase{{"unhide", "c.bmp", "-\x1b"}, "unknown option -\\u001b"},
        RejectedCase{{"unhide", "c.bmp", "-\a"}, "unknown option -\\u0007"},
        RejectedCase{{"unhide", "c.bmp", "--hunter22"}, "unknown option (not shown"},
        RejectedCase{{"unhide", "c.bmp", "--password-stdin=hunter22"}, "takes no value"},
        RejectedCase{{"unhide", "c.bmp", "--password-file"}, "--password-file needs a value"},
        RejectedCase{{"unhide", "c.bmp", "--password-file="}, "needs a non-empty value"},
        RejectedCase{{"unhide", "c.bmp", "--work-dir", "a", "--work-dir", "b"}, "given twice"},
        RejectedCase{{"unhide", "c.bmp", "--password-stdin", "--password-file", "p"},
                     "exclude each other"},
        RejectedCase{{"hide", "s", "c", "t", "--new-password-file", "n"}, "only for passwd"},
        RejectedCase{{"hide", "s", "c", "t", "--seal=yes"}, "--seal takes no value"},
        RejectedCase{{"unhide", "c.bmp", "--seal"}, "--seal is only for hide"},
        RejectedCase{{"passwd", "c.bmp", "--ordinary"}, "--ordinary is only for hide"},
        RejectedCase{{"hide", "--seal", "--ordinary", "s", "c", "t"},
                     "--seal and --ordinary exclude each other"},
        RejectedCase{{"hide", "--embed", "--ordinary", "s", "c", "t"},
                     "--embed and --ordinary exclude each other"},
        RejectedCase{{"info", "--embed", "--capacity", "c"}, "--capacity asks no password"},
        RejectedCase{{"clean", "c", "--payload", "0.2"}, "--payload is only for hide and info"},
        RejectedCase{{"unhide", "c.bmp", "--quiet=hunter22"}, "--quiet takes no value"},
        RejectedCase{{"unhide", "c.bmp", "-o", "a", "--output", "b"}, "--output is given twice"},
        RejectedCase{{"unhide", "c.bmp", "--work-dir", "-"}, "'-' is not taken by --work-dir"},
        RejectedCase{{"info", "-"}, "'-' is not taken as a file"}));

} // namespace
} // namespace zorvane::cli
