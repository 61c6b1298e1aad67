// SPDX-License-Identifier: MIT
#include "EngineTest.h"
#include "engine/zorvane/HideFormat.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/PermissionChecks.h"

#include <csignal>
#include <filesystem>
#include <map>
#include <regex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace zorvane::test {
namespace {

// Every operation, made to fail by a device that runs out of room after a number of
// bytes, must leave the folder exactly as it was: inputs and destination unchanged,
// no temporary file, no work file.

enum class Operation
{
    Hide,
    Unhide,
    Rekey,
    Clean
};

std::string NameOf(Operation operation)
{
    switch (operation) {
    case Operation::Hide:
        return "Hide";
    case Operation::Unhide:
        return "Unhide";
    case Operation::Rekey:
        return "Rekey";
    case Operation::Clean:
        return "Clean";
    }
    return {};
}

// Shown in test names and failure messages.
void PrintTo(Operation operation, std::ostream* out)
{
    *out << NameOf(operation);
}

std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files[entry.path().filename().string()] = ReadWholeFile(entry.path().string());
    }
    return files;
}

// A budget that runs out one byte before the operation's result is complete.
constexpr std::uint64_t AllButTheLastByte = ~std::uint64_t{0};

class WriteFailureTest : public EngineTest,
                         public testing::WithParamInterface<std::tuple<Operation, std::uint64_t>>
{
protected:
    const std::string password = "passw0rd";

    void SetUp() override
    {
        EngineTest::SetUp();
        m_carrier = write("cat.bmp", PatternBytes(300 * 1024, 50));
        m_secret = write("plan.txt", PatternBytes(40 * 1024, 51));
        m_target = write("~cat.bmp", "an older target");
        HideOrFail(m_secret, m_carrier, m_hidden = file("hidden.bmp"), password, context());
        write("!plan.txt", "an older unhidden file");
    }

    // Bytes each operation writes: its result, straight.
    [[nodiscard]] static std::uint64_t resultSize(Operation operation)
    {
        constexpr std::uint64_t Carrier = 300 * 1024;
        constexpr std::uint64_t Secret = 40 * 1024;
        switch (operation) {
        case Operation::Hide:
        case Operation::Rekey:
            return Carrier + Secret + 90;
        case Operation::Unhide:
            return Secret;
        case Operation::Clean:
            return Carrier;
        }
        return 0;
    }

    Status run(Operation operation, const EngineContext& context) const
    {
        switch (operation) {
        case Operation::Hide:
            return HideFormat::Ordinary().hideFile(m_secret, m_carrier, m_target, Guarded(password),
                                                   context);
        case Operation::Unhide: {
            const auto header = ReadHideHeader(m_hidden, password, context);
            if (!header) {
                return std::unexpected(header.error());
            }
            const auto unhidden = UnhideBesideCarrier(m_hidden, password, context);
            return unhidden ? Status{} : std::unexpected(unhidden.error());
        }
        case Operation::Rekey:
            return ChangeCarrierPassword(m_hidden, password, "newpass1", context);
        case Operation::Clean: {
            // Cutting a file in place writes nothing; a read-only carrier is replaced,
            // by writes that can fail.
            EXPECT_EQ(::chmod(m_hidden.c_str(), 0444), 0);
            const zorvane::test::PermissionChecks asAnyUser;
            return CleanHiddenBlock(m_hidden, password, context);
        }
        }
        return {};
    }

    std::string m_carrier;
    std::string m_secret;
    std::string m_target;
    std::string m_hidden;
};

TEST_P(WriteFailureTest, LosesNothingAndLeavesNothing)
{
    const auto [operation, budget] = GetParam();
    const auto before = Snapshot(folder());

    const Status done = [&] {
        const FailWritesAfter full(budget == AllButTheLastByte ? resultSize(operation) - 1
                                                               : budget);
        return run(operation, context());
    }();

    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().kind, ErrorKind::Io);
    EXPECT_FALSE(done.error().path.empty());
    // One line that names the file and the reason.
    EXPECT_TRUE(std::regex_match(done.error().message(),
                                 std::regex(R"(Cannot write "/[^"]+": No space left on device)")))
        << done.error().message();
    EXPECT_EQ(Snapshot(folder()), before);
}

INSTANTIATE_TEST_SUITE_P(
    EveryOperation, WriteFailureTest,
    testing::Combine(testing::Values(Operation::Hide, Operation::Unhide, Operation::Rekey,
                                     Operation::Clean),
                     // At once, within the header, after it, early, and at the very end.
                     testing::Values(0U, 3U, 90U, 1000U, 30'000U, AllButTheLastByte)),
    [](const auto& info) {
        const std::uint64_t budget = std::get<1>(info.param);
        return NameOf(std::get<0>(info.param)) + (budget == AllButTheLastByte
                                                      ? std::string("BeforeTheLastByte")
                                                      : "After" + std::to_string(budget));
    });

class WriteBudgetTest : public WriteFailureTest
{};

// The complement of failing one byte short: room for exactly the result is enough, so
// an operation writes its result and nothing else, and a failure leaves nothing behind
// that hinders the next one.
TEST_F(WriteBudgetTest, RoomForTheResultIsEnough)
{
    for (int round = 0; round < 2; ++round) {
        const FailWritesAfter full(resultSize(Operation::Hide));
        EXPECT_TRUE(run(Operation::Hide, context()));
    }
    {
        const FailWritesAfter full(0);
        EXPECT_FALSE(run(Operation::Hide, context()));
    }
    EXPECT_TRUE(run(Operation::Hide, context()));
}

TEST_F(WriteBudgetTest, AFileSizeLimitFailsTheHideCleanly)
{
    const auto before = Snapshot(folder());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A real device limit: writes beyond 64 KiB fail with EFBIG instead of a signal.
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);
        const Status done = run(Operation::Hide, context());
        const int code = done                                                                 ? 1
                         : (done.error().kind == ErrorKind::Io && !done.error().path.empty()) ? 0
                                                                                              : 2;
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the hide succeeded, 2: it failed with another error";
    EXPECT_EQ(Snapshot(folder()), before);
}

} // namespace
} // namespace zorvane::test
