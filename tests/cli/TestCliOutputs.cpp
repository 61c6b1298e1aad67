// SPDX-License-Identifier: MIT
#include "CliCommandsFixture.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zorvane::cli::test {
namespace {

// What a file of the test folder holds after a run.
enum class Content
{
    Secret,       // the bytes of notes.txt
    HiddenTarget, // the bytes of hidden.bmp
};

struct OutputCase
{
    const char* name = "";
    // "{x}" stands for the file x of the test folder, where hidden.bmp holds notes.txt
    // under "hunter22"; "<password-file>" a file outside it that holds "hunter22". The
    // password comes from standard input unless the arguments say otherwise.
    std::vector<std::string> arguments{};
    std::vector<std::string> filesInTheWay{}; // written with "old bytes" before the run
    std::vector<std::string> linksInTheWay{}; // symbolic links to a file that is not there
    int exitCode = 0;
    // Expected stdout: "{x}" as above, "<secret>" the secret's bytes. When it ends with
    // "...", only that beginning is compared.
    std::string out{};
    std::string errPart{}; // found in stderr; stderr must be empty when this is
    std::vector<std::pair<std::string, Content>> written{}; // nothing else may change
    bool stdoutToFullDevice = false;
    std::string stdinText = "hunter22\n";

    friend void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }
};

class CliOutputTest : public CliCommandsTest, public testing::WithParamInterface<OutputCase>
{
protected:
    std::string expand(std::string text) const
    {
        for (std::size_t open = text.find('{'); open != std::string::npos;
             open = text.find('{', open + 1)) {
            const std::size_t close = text.find('}', open);
            text.replace(open, close - open + 1,
                         files.file(text.substr(open + 1, close - open - 1)));
        }
        if (const std::size_t secretAt = text.find("<secret>"); secretAt != std::string::npos) {
            text.replace(secretAt, 8, secretBytes);
        }
        if (text == "<password-file>") {
            text = passwordFile("p", "hunter22\n");
        }
        return text;
    }
};

TEST_P(CliOutputTest, WritesWhatWasAskedAndNothingElse)
{
    const OutputCase& c = GetParam();
    const std::string hiddenBytes = ReadWholeFile(hideWithP());
    for (const std::string& name : c.filesInTheWay) {
        files.write(name, "old bytes");
    }
    for (const std::string& name : c.linksInTheWay) {
        ASSERT_EQ(::symlink("nowhere/gone", files.file(name).c_str()), 0);
    }
    Snapshot expected = snapshot();
    for (const auto& [name, content] : c.written) {
        expected[files.file(name)] = content == Content::Secret ? secretBytes : hiddenBytes;
    }
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments) {
        arguments.push_back(expand(argument));
    }

    const CliOutcome outcome =
        run(arguments, c.stdinText, std::nullopt,
            c.stdoutToFullDevice ? std::optional<std::string>("/dev/full") : std::nullopt);

    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
    const std::string out = expand(c.out);
    if (out.ends_with("...")) {
        EXPECT_TRUE(outcome.out.starts_with(out.substr(0, out.size() - 3))) << outcome.out;
    } else {
        EXPECT_EQ(outcome.out, out);
    }
    if (c.errPart.empty()) {
        EXPECT_EQ(outcome.err, "");
    } else {
        EXPECT_NE(outcome.err.find(expand(c.errPart)), std::string::npos) << outcome.err;
    }
    EXPECT_EQ(snapshot(), expected);
}

const std::vector<std::string> HideAsOut{"hide",      "--ordinary", "{notes.txt}",
                                         "{cat.bmp}", "{out}",      "--password-stdin"};
const std::vector<std::string> Unhide{"unhide", "{hidden.bmp}", "--password-stdin"};

std::vector<std::string> With(std::vector<std::string> arguments,
                              const std::vector<std::string>& more)
{
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliOutputTest,
    testing::Values(
        OutputCase{.name = "HideRefusesAnExistingTarget",
                   .arguments = HideAsOut,
                   .filesInTheWay = {"out.bmp"},
                   .exitCode = 2,
                   .errPart = "\"{out.bmp}\" already exists; give --force to replace it"},
        OutputCase{.name = "HideForceReplacesTheTarget",
                   .arguments = With(HideAsOut, {"--force"}),
                   .filesInTheWay = {"out.bmp"},
                   .out = "The secret file has been hidden and saved as {out.bmp}\n",
                   .errPart = ReadablePasswordNote,
                   .written = {{"out.bmp", Content::HiddenTarget}}},
        OutputCase{.name = "HideQuiet",
                   .arguments = With(HideAsOut, {"-q"}),
                   .written = {{"out.bmp", Content::HiddenTarget}}},
        OutputCase{.name = "UnhideRefusesAnExistingFile",
                   .arguments = Unhide,
                   .filesInTheWay = {"!notes.txt"},
                   .exitCode = 2,
                   .errPart = "\"{!notes.txt}\" already exists; give --force"},
        OutputCase{.name = "UnhideForceReplacesTheFile",
                   .arguments = With(Unhide, {"-f"}),
                   .filesInTheWay = {"!notes.txt"},
                   .out = "The secret file has been got and saved as {!notes.txt}\n",
                   .written = {{"!notes.txt", Content::Secret}}},
        OutputCase{.name = "UnhideToAChosenPath",
                   .arguments = With(Unhide, {"-o", "{got.txt}"}),
                   .out = "The secret file has been got and saved as {got.txt}\n",
                   .written = {{"got.txt", Content::Secret}}},
        OutputCase{.name = "UnhideToAChosenPathInTheWay",
                   .arguments = With(Unhide, {"--output={got.txt}"}),
                   .filesInTheWay = {"got.txt"},
                   .exitCode = 2,
                   .errPart = "\"{got.txt}\" already exists"},
        OutputCase{.name = "UnhideToADanglingLink",
                   .arguments = With(Unhide, {"-o", "{gone.txt}"}),
                   .linksInTheWay = {"gone.txt"},
                   .exitCode = 2,
                   .errPart = "\"{gone.txt}\" already exists; give --force"},
        OutputCase{.name = "UnhideForceReplacesADanglingLink",
                   .arguments = With(Unhide, {"-o", "{gone.txt}", "--force"}),
                   .linksInTheWay = {"gone.txt"},
                   .out = "The secret file has been got and saved as {gone.txt}\n",
                   .written = {{"gone.txt", Content::Secret}}},
        OutputCase{.name = "UnhidePasswordFileIsAPipe",
                   .arguments = {"unhide", "{hidden.bmp}", "--password-file", "/dev/stdin"},
                   .out = "The secret file has been got and saved as {!notes.txt}\n",
                   .written = {{"!notes.txt", Content::Secret}}},
        OutputCase{.name = "UnhidePasswordFromADescriptor",
                   .arguments = {"unhide", "{hidden.bmp}", "--password-fd", "0"},
                   .out = "The secret file has been got and saved as {!notes.txt}\n",
                   .written = {{"!notes.txt", Content::Secret}}},
        OutputCase{.name = "UnhidePasswordFromAClosedDescriptor",
                   .arguments = {"unhide", "{hidden.bmp}", "--password-fd", "7"},
                   .exitCode = 4,
                   .errPart = "Cannot read file descriptor 7: Bad file descriptor"},
        // The same bytes under the same name and password make the same target.
        OutputCase{.name = "HideSecretFromStandardInput",
                   .arguments = {"hide", "--ordinary", "-", "{cat.bmp}", "{out}", "--name",
                                 "notes.txt", "--password-file", "<password-file>"},
                   .out = "The secret file has been hidden and saved as {out.bmp}\n",
                   .errPart = ReadablePasswordNote,
                   .written = {{"out.bmp", Content::HiddenTarget}},
                   .stdinText = "thirteen byte"},
        OutputCase{.name = "HideSecretFromStandardInputOverATarget",
                   .arguments = {"hide", "--ordinary", "-", "{cat.bmp}", "{out}", "--name",
                                 "notes.txt", "--password-file", "<password-file>", "-f"},
                   .linksInTheWay = {"out.bmp"},
                   .out = "The secret file has been hidden and saved as {out.bmp}\n",
                   .errPart = ReadablePasswordNote,
                   .written = {{"out.bmp", Content::HiddenTarget}},
                   .stdinText = "thirteen byte"},
        OutputCase{.name = "HideSecretFromStandardInputIntoAMissingFolder",
                   .arguments = {"hide", "--ordinary", "-", "{cat.bmp}", "{missing/out}", "--name",
                                 "notes.txt", "--password-file", "<password-file>"},
                   .exitCode = 4,
                   .errPart = "{missing/}\": No such file or directory",
                   .stdinText = "thirteen byte"},
        OutputCase{.name = "UnhideToAFolder",
                   .arguments = With(Unhide, {"-o", "{}", "--force"}),
                   .exitCode = 2,
                   .errPart = "the output must name a file"},
        OutputCase{.name = "UnhideToStandardOutput",
                   .arguments = With(Unhide, {"-o", "-"}),
                   .out = "<secret>"},
        OutputCase{.name = "UnhideToAFullStandardOutput",
                   .arguments = With(Unhide, {"-o", "-"}),
                   .exitCode = 4,
                   .errPart = "standard output",
                   .stdoutToFullDevice = true},
        OutputCase{.name = "UnhideQuietToAFullStandardOutput",
                   .arguments = With(Unhide, {"--quiet"}),
                   .written = {{"!notes.txt", Content::Secret}},
                   .stdoutToFullDevice = true},
        OutputCase{.name = "SuccessLineToAFullStandardOutput",
                   .arguments = Unhide,
                   .exitCode = 4,
                   .errPart = "Cannot write to standard output: No space left on device",
                   .written = {{"!notes.txt", Content::Secret}},
                   .stdoutToFullDevice = true},
        OutputCase{.name = "Info",
                   .arguments = {"info", "{hidden.bmp}", "--password-stdin"},
                   .out = "name: notes.txt\nsize: 13 bytes\nformat: standard\n"
                          "integrity: none (ordinary format)\n"},
        OutputCase{.name = "InfoQuiet",
                   .arguments = {"info", "-q", "{hidden.bmp}", "--password-stdin"}},
        OutputCase{.name = "InfoWrongPassword",
                   .arguments = {"info", "{hidden.bmp}", "--password-stdin"},
                   .exitCode = 1,
                   .errPart = "the password is wrong",
                   .stdinText = "hunter23\n"},
        OutputCase{.name = "InfoNothingHidden",
                   .arguments = {"info", "{cat.bmp}", "--password-stdin"},
                   .exitCode = 1,
                   .errPart = "shows nothing without its password"},
        OutputCase{.name = "DashAsTarget",
                   .arguments = {"hide", "--ordinary", "{notes.txt}", "{cat.bmp}", "-",
                                 "--password-stdin"},
                   .exitCode = 2,
                   .errPart = "'-' is not taken as a file"},
        OutputCase{.name = "DashAsCarrierAfterDoubleDash",
                   .arguments = {"unhide", "--password-stdin", "--", "-"},
                   .exitCode = 2,
                   .errPart = "write ./- for a file named -"},
        OutputCase{.name = "DashAsPasswordFile",
                   .arguments = {"unhide", "{hidden.bmp}", "--password-file", "-"},
                   .exitCode = 2,
                   .errPart = "'-' is not taken by --password-file"},
        OutputCase{.name = "OutputIsOnlyForUnhide",
                   .arguments = {"clean", "{hidden.bmp}", "-o", "-", "--password-stdin"},
                   .exitCode = 2,
                   .errPart = "--output is only for unhide"},
        OutputCase{.name = "ForceIsOnlyForHideAndUnhide",
                   .arguments = {"passwd", "{hidden.bmp}", "--force", "--password-stdin"},
                   .exitCode = 2,
                   .errPart = "--force is only for hide and unhide"},
        OutputCase{.name = "CommandHelp",
                   .arguments = {"hide", "--help"},
                   .out = "Usage: zorvane-cli hide [OPTIONS] SECRET CARRIER TARGET\n..."},
        OutputCase{.name = "HelpWithCommand",
                   .arguments = {"help", "unhide"},
                   .out = "Usage: zorvane-cli unhide [OPTIONS] CARRIER\n..."},
        OutputCase{.name = "HelpBeforeCommand",
                   .arguments = {"--help", "info"},
                   .out = "Usage: zorvane-cli info [OPTIONS] CARRIER\n..."},
        OutputCase{.name = "HelpToAFullStandardOutput",
                   .arguments = {"--help"},
                   .exitCode = 4,
                   .errPart = "standard output",
                   .stdoutToFullDevice = true}),
    [](const auto& info) { return info.param.name; });

// hide without options seals. A stored name that could disguise itself (a right-to-left
// override turns "photo\u202egpj.exe" into "photoexe.jpg" on screen, a C1 control moves
// the cursor) is shown escaped, and the unhidden file still gets the exact bytes.
TEST_F(CliCommandsTest, HideSealsByDefaultAndNamesShowEscaped)
{
    const std::string storedName = R"(photo\u202egpj\u0085.exe)";
    const std::string disguised = files.write("photo\xe2\x80\xaegpj\xc2\x85.exe", secretBytes);
    const std::string password = "quartz ember 61 walrus tide\n";
    const std::string sealed = files.file("sealed.bmp");
    ASSERT_EQ(run({"hide", disguised, carrier, sealed, "--password-stdin"}, password).exitCode, 0);
    const Snapshot before = snapshot();
    const CliOutcome info = run({"info", sealed, "--password-stdin"}, password);
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(info.out, "name: " + storedName +
                            "\nsize: 13 bytes\nformat: sealed\nintegrity: verified\n"
                            "password hashing: Argon2id, 3 passes, 256 MiB\n");
    EXPECT_EQ(snapshot(), before);

    const CliOutcome unhidden = run({"unhide", sealed, "--password-stdin"}, password);
    ASSERT_EQ(unhidden.exitCode, 0) << unhidden.err;
    EXPECT_EQ(unhidden.out, "The secret file has been got and saved as " + files.path() + "/!" +
                                storedName + "\n");
    EXPECT_EQ(ReadWholeFile(files.file("!photo\xe2\x80\xaegpj\xc2\x85.exe")), secretBytes);
}

// A damaged last chunk: the name and size still read, but info, passwd and clean refuse
// the file and leave it as it is.
TEST_F(CliCommandsTest, DamagedSealedBlockIsRefusedAndLeftAsItIs)
{
    const std::string sealed = files.file("sealed.bmp");
    const std::string password = "quartz ember 61 walrus tide\n";
    ASSERT_EQ(
        run({"hide", "--seal", secret, carrier, sealed, "--password-stdin"}, password).exitCode, 0);
    std::string bytes = ReadWholeFile(sealed);
    bytes[bytes.size() - 112 - 3] ^= 0x01; // in the final chunk's tag, before the locator
    files.write("sealed.bmp", bytes);
    const Snapshot before = snapshot();

    const CliOutcome info = run({"info", sealed, "--password-stdin"}, password);
    EXPECT_EQ(info.exitCode, 3) << info.err;
    EXPECT_NE(info.err.find("integrity"), std::string::npos) << info.err;
    const CliOutcome passwd =
        run({"passwd", sealed, "--password-stdin"}, password + "tin umbrella 4 oak basalt\n");
    EXPECT_EQ(passwd.exitCode, 3) << passwd.err;
    const CliOutcome clean = run({"clean", sealed, "--password-stdin"}, password);
    EXPECT_EQ(clean.exitCode, 3) << clean.err;
    EXPECT_NE(clean.err.find("Damaged hidden information"), std::string::npos) << clean.err;
    EXPECT_EQ(clean.out, "");
    EXPECT_EQ(snapshot(), before);
}

// A command's usage names its own options and no other command.
// A sealed secret from standard input comes back whole, under the name given.
TEST_F(CliCommandsTest, SealedSecretFromStandardInputComesBackUnderItsName)
{
    const std::string big = PatternBytes(300 * 1024, 7);
    const std::string password = passwordFile("p", "a long sealing passphrase\n");
    const CliOutcome hidden = run({"hide", "--seal", "-", carrier, files.file("out"), "--name",
                                   "piped.bin", "--password-file", password},
                                  big);
    ASSERT_EQ(hidden.exitCode, 0) << hidden.err;
    const CliOutcome unhidden = run({"unhide", files.file("out.bmp"), "--password-file", password});
    ASSERT_EQ(unhidden.exitCode, 0) << unhidden.err;
    EXPECT_EQ(ReadWholeFile(files.file("!piped.bin")), big);
}

// Commands that write nothing in the work folder do not create it.
TEST_F(CliCommandsTest, WorkFolderIsCreatedOnlyWhenWrittenTo)
{
    const std::string target = hideWithP();
    const std::string missing = files.file("app/zorvane");
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"info", target},
                                                      {"unhide", target, "-o", "-"},
                                                      {"clean", target}}) {
        std::vector<std::string> withWorkDir = arguments;
        withWorkDir.insert(withWorkDir.end(), {"--work-dir", missing, "--password-stdin"});
        const CliOutcome outcome = RunCliProcess({withWorkDir, "hunter22\n", std::nullopt});
        EXPECT_EQ(outcome.exitCode, 0) << arguments.front() << ": " << outcome.err;
        EXPECT_FALSE(std::filesystem::exists(files.file("app"))) << arguments.front();
    }
}

TEST_F(CliCommandsTest, CommandHelpIsThatCommandsAlone)
{
    const CliOutcome help = run({"clean", "x.bmp", "--help"});
    ASSERT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.find("unhide"), std::string::npos) << help.out;
    EXPECT_EQ(help.out.find("Exit status"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--password-file"), std::string::npos) << help.out;
}

// A piece of a file name that would act on the terminal or make one name look like
// another, and how every line that prints a path or a name shows it.
struct HostileName
{
    const char* name = "";
    std::string bytes;
    std::string shown;

    friend void PrintTo(const HostileName& c, std::ostream* out) { *out << c.name; }
};

class PrintedNameTest : public CliCommandsTest, public testing::WithParamInterface<HostileName>
{};

TEST_P(PrintedNameTest, EveryPrintedPathAndNameIsEscaped)
{
    const HostileName& c = GetParam();
    const std::string named = files.write("cat" + c.bytes + ".bmp", carrierBytes);
    const std::string target = files.file("out" + c.bytes + ".bmp");
    const std::string shownTarget = files.file("out" + c.shown + ".bmp");
    const std::string got = files.file("got" + c.bytes + ".txt");
    const std::string oldPassword = passwordFile("p", "hunter22\n");
    const std::string newPassword = passwordFile("q", "hunter33\n");
    struct Printed
    {
        std::vector<std::string> arguments;
        std::string stdinText;
        std::string out;
        std::string err; // a line found in stderr
    };
    const std::vector<Printed> runs{
        {{"hide", "--ordinary", secret, named, target, "--password-file", oldPassword},
         "",
         "The secret file has been hidden and saved as " + shownTarget + "\n",
         ""},
        {{"hide", "--ordinary", secret, named, target, "--password-file", oldPassword},
         "",
         "",
         "zorvane-cli: \"" + shownTarget + "\" already exists; give --force to replace it\n"},
        {{"passwd", target, "--password-file", oldPassword, "--new-password-file", newPassword},
         "",
         "The password has been changed for " + shownTarget + "\n",
         ""},
        {{"unhide", target, "-o", got, "--password-file", newPassword},
         "",
         "The secret file has been got and saved as " + files.file("got" + c.shown + ".txt") + "\n",
         ""},
        {{"clean", target, "--password-file", newPassword},
         "",
         shownTarget + " has reverted to type\n",
         ""},
        // A name the sealed format cannot store is refused before any password is read.
        {{"hide", "-", named, files.file("sealed.bmp"), "--name", "a/" + c.bytes, "--password-file",
          oldPassword},
         secretBytes,
         "",
         "zorvane-cli: Cannot hide \"a/" + c.shown +
             "\": the name contains \"*\", \"/\" or \"\\\"\n"},
    };
    for (const Printed& printed : runs) {
        SCOPED_TRACE(printed.arguments.front());
        const CliOutcome outcome = run(printed.arguments, printed.stdinText);
        EXPECT_EQ(outcome.out, printed.out);
        EXPECT_NE(outcome.err.find(printed.err), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.err.find(c.bytes), std::string::npos) << outcome.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintedNameTest,
                         testing::Values(HostileName{"Escape", "\x1b[2J", R"(\u001b[2J)"},
                                         HostileName{"Bell", "\x07", R"(\u0007)"},
                                         HostileName{"RightToLeftOverride", "\xe2\x80\xae",
                                                     R"(\u202e)"},
                                         HostileName{"ZeroWidthSpace", "\xe2\x80\x8b", R"(\u200b)"},
                                         HostileName{"ByteOrderMark", "\xef\xbb\xbf", R"(\ufeff)"}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace zorvane::cli::test
