// SPDX-License-Identifier: MIT
#include "EngineTest.h"
#include "engine/io/AtomicReplace.h"
#include "engine/zorvane/HiddenCarrier.h"
#include "engine/zorvane/HideFormat.h"
#include "engine/zorvane/LeftoverSweep.h"
#include "tests/support/KillAfterRename.h"
#include "tests/support/PermissionChecks.h"
#include "tests/support/TemporaryNameWatch.h"

#include <array>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zorvane::test {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view Password = "passw0rd";

std::string WriteAndReturn(const std::string& path, std::string_view bytes)
{
    WriteWholeFile(path, bytes);
    return path;
}

class CarrierSafetyTest : public EngineTest
{
protected:
    const std::string carrierBytes = PatternBytes(300 * 1024 + 7, 60);
    const std::string secretBytes = PatternBytes(5000, 61);

    // hidden.bmp: carrierBytes with secretBytes hidden under Password.
    std::string hiddenCarrier()
    {
        const std::string carrier = write("cat.bmp", carrierBytes);
        const std::string secret = write("plan.txt", secretBytes);
        HideOrFail(secret, carrier, file("hidden.bmp"), Password, context());
        std::filesystem::remove(secret);
        return file("hidden.bmp");
    }

    [[nodiscard]] EngineContext impatient() const
    {
        EngineContext quick = context();
        quick.lockWait = 50ms;
        return quick;
    }
};

TEST_F(CarrierSafetyTest, ASecondOperationOnALockedCarrierIsRefusedAndChangesNothing)
{
    const std::string carrier = hiddenCarrier();
    const std::string before = ReadWholeFile(carrier);
    auto first = HiddenCarrier::Open(carrier, Guarded(Password), context());
    ASSERT_TRUE(first);

    const auto second = HiddenCarrier::Open(carrier, Guarded(Password), impatient());
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().kind, ErrorKind::Refused);
    EXPECT_TRUE(second.error().message().ends_with("is in use by another operation"))
        << second.error().message();
    const auto clean = CleanHiddenBlock(carrier, Password, impatient());
    ASSERT_FALSE(clean);
    EXPECT_EQ(clean.error().reason, second.error().reason);
    const auto hideOnto = HideFormat::Ordinary().hideFile(
        write("more.txt", secretBytes), file("cat.bmp"), carrier, Guarded(Password), impatient());
    ASSERT_FALSE(hideOnto);
    EXPECT_EQ(hideOnto.error().reason, second.error().reason);
    EXPECT_EQ(ReadWholeFile(carrier), before);

    ASSERT_TRUE(first->clean(context()));
    EXPECT_EQ(ReadWholeFile(carrier), carrierBytes);
}

TEST_F(CarrierSafetyTest, AWaitingOperationWorksOnTheFileAsTheFirstLeftIt)
{
    const std::string carrier = hiddenCarrier();
    auto opened = HiddenCarrier::Open(carrier, Guarded(Password), context());
    ASSERT_TRUE(opened);
    std::optional<HiddenCarrier> first(std::move(*opened));
    std::thread cleaner([&first, this] {
        std::this_thread::sleep_for(100ms);
        EXPECT_TRUE(first->clean(context()));
        first.reset(); // releases the lock on the old file
    });
    // Waits for the clean, then reads the cleaned file: nothing hidden there any more,
    // instead of cutting the old file by the old header.
    const auto second = HiddenCarrier::Open(carrier, Guarded(Password), context());
    cleaner.join();
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().kind, ErrorKind::NotFound);
    EXPECT_EQ(ReadWholeFile(carrier), carrierBytes);
}

// The carrier changes after its header was read and before the cut: nothing may be
// cut or written by the header read before.
TEST_F(CarrierSafetyTest, ACarrierChangedAfterTheHeaderCheckIsRefused)
{
    struct Change
    {
        std::string_view name;
        void (*apply)(const std::string& path);
    };
    const std::array changes{
        Change{"appended in place",
               [](const std::string& path) {
                   std::ofstream(path, std::ios::binary | std::ios::app) << "more bytes";
               }},
        Change{"cut in place",
               [](const std::string& path) { ASSERT_EQ(::truncate(path.c_str(), 1000), 0); }},
        Change{"replaced by another file",
               [](const std::string& path) {
                   WriteWholeFile(path + ".new", PatternBytes(400 * 1024, 62));
                   std::filesystem::rename(path + ".new", path);
               }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const std::string carrier = hiddenCarrier();
        auto opened = HiddenCarrier::Open(carrier, Guarded(Password), context());
        ASSERT_TRUE(opened);
        change.apply(carrier);
        const std::string changed = ReadWholeFile(carrier);

        const auto cleaned = opened->clean(context());
        ASSERT_FALSE(cleaned);
        EXPECT_EQ(cleaned.error().kind, ErrorKind::Refused);
        const auto rekeyed = opened->changePassword(Guarded("newpass1"), context());
        EXPECT_FALSE(rekeyed);
        const auto unhidden = opened->unhide(context());
        EXPECT_FALSE(unhidden);
        EXPECT_EQ(ReadWholeFile(carrier), changed);
        EXPECT_FALSE(Exists(file("!plan.txt")));
    }
}

enum class Operation
{
    Rekey,
    Clean,
    HideOntoItself,
};

struct IdentityCase
{
    std::string_view name;
    Operation operation;
    enum
    {
        PrivateMode,
        ThroughSymlink,
        HardLinked
    } setup;
};

void PrintTo(const IdentityCase& c, std::ostream* out)
{
    *out << c.name;
}

class FileIdentityTest : public CarrierSafetyTest, public testing::WithParamInterface<IdentityCase>
{
protected:
    Status run(Operation operation, const std::string& path)
    {
        switch (operation) {
        case Operation::Rekey:
            return ChangeCarrierPassword(path, Password, "newpass1", context());
        case Operation::Clean:
            return CleanHiddenBlock(path, Password, context());
        case Operation::HideOntoItself:
            return HideFormat::Ordinary().hideFile(write("more.txt", "thirteen bytes"), path, path,
                                                   Guarded(Password), context());
        }
        return {};
    }
};

TEST_P(FileIdentityTest, TheReplacedFileKeepsItsIdentity)
{
    const IdentityCase& c = GetParam();
    const std::string carrier = hiddenCarrier();
    const std::string before = ReadWholeFile(carrier);
    std::string path = carrier;
    switch (c.setup) {
    case IdentityCase::PrivateMode:
        ASSERT_EQ(::chmod(carrier.c_str(), 0600), 0);
        break;
    case IdentityCase::ThroughSymlink:
        ASSERT_EQ(::chmod(carrier.c_str(), 0640), 0);
        path = file("link.bmp");
        ASSERT_EQ(::symlink("hidden.bmp", path.c_str()), 0);
        break;
    case IdentityCase::HardLinked:
        path = file("other-name.bmp");
        ASSERT_EQ(::link(carrier.c_str(), path.c_str()), 0);
        break;
    }

    const Status done = run(c.operation, path);

    // Change password replaces the file, which its other names would not see; clean
    // cuts the file itself, under every name.
    if (c.setup == IdentityCase::HardLinked && c.operation == Operation::Rekey) {
        ASSERT_FALSE(done);
        EXPECT_EQ(done.error().kind, ErrorKind::Refused);
        EXPECT_NE(done.error().reason.find("hard links"), std::string::npos);
        EXPECT_EQ(ReadWholeFile(carrier), before);
        return;
    }
    ASSERT_TRUE(done) << done.error().message();
    EXPECT_NE(ReadWholeFile(carrier), before);
    if (c.setup == IdentityCase::HardLinked) {
        EXPECT_EQ(ReadWholeFile(path), ReadWholeFile(carrier));
    }
    if (c.setup == IdentityCase::ThroughSymlink) {
        struct stat link
        {};
        ASSERT_EQ(::lstat(path.c_str(), &link), 0);
        EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link was replaced by a file";
        EXPECT_EQ(PermissionsOf(carrier), 0640U);
    }
    if (c.setup == IdentityCase::PrivateMode) {
        EXPECT_EQ(PermissionsOf(carrier), 0600U);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileIdentityTest,
    testing::Values(
        IdentityCase{"RekeyKeepsPrivateMode", Operation::Rekey, IdentityCase::PrivateMode},
        IdentityCase{"CleanKeepsPrivateMode", Operation::Clean, IdentityCase::PrivateMode},
        IdentityCase{"HideOntoItselfKeepsPrivateMode", Operation::HideOntoItself,
                     IdentityCase::PrivateMode},
        IdentityCase{"RekeyThroughSymlink", Operation::Rekey, IdentityCase::ThroughSymlink},
        IdentityCase{"CleanThroughSymlink", Operation::Clean, IdentityCase::ThroughSymlink},
        IdentityCase{"HideOntoItselfThroughSymlink", Operation::HideOntoItself,
                     IdentityCase::ThroughSymlink},
        IdentityCase{"RekeyRefusesHardLinks", Operation::Rekey, IdentityCase::HardLinked},
        IdentityCase{"CleanCutsEveryHardLink", Operation::Clean, IdentityCase::HardLinked}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarrierSafetyTest, UnhideWritesANewPrivateFileAndNeverThroughALink)
{
    const std::string carrier = hiddenCarrier();
    const std::string outside = WriteAndReturn(folder() + "../outside.txt", "not to be touched");
    ASSERT_EQ(::symlink("../outside.txt", file("!plan.txt").c_str()), 0);

    const auto unhidden = UnhideBesideCarrier(carrier, Password, context());

    ASSERT_TRUE(unhidden) << unhidden.error().message();
    struct stat status
    {};
    ASSERT_EQ(::lstat(file("!plan.txt").c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0600U);
    EXPECT_EQ(ReadWholeFile(file("!plan.txt")), secretBytes);
    EXPECT_EQ(ReadWholeFile(outside), "not to be touched");
    std::filesystem::remove(outside);
}

TEST_F(CarrierSafetyTest, TheSweepRemovesOnlyAbandonedFilesOfOurOwnForm)
{
    const std::string abandoned = write(".cat.bmp.abcd1234.zorvane-tmp", "left by a killed run");
    const std::string inUse = write(".cat.bmp.efgh5678.zorvane-tmp", "being written");
    const std::string userFile = write(".cat.bmp.zorvane", "the user's own");
    const int holder = ::open(inUse.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    SweepTemporaryFiles(folder());

    EXPECT_FALSE(Exists(abandoned));
    EXPECT_TRUE(Exists(inUse));
    EXPECT_TRUE(Exists(userFile));
    ::close(holder);
    std::filesystem::remove(inUse);
    std::filesystem::remove(userFile);

    // Work files of earlier versions go once they are old; a fresh one may be in use.
    const std::string oldWorkFile = workFolder() + "au4b 37.TMP";
    const std::string freshWorkFile = workFolder() + "cm4xd 52.TMP";
    const std::string userFileOfLikeName = workFolder() + "note 12.TMP";
    WriteWholeFile(oldWorkFile, "old");
    WriteWholeFile(userFileOfLikeName, "the user's own");
    WriteWholeFile(freshWorkFile, "fresh");
    const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, oldWorkFile.c_str(), anHourAgo, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, userFileOfLikeName.c_str(), anHourAgo, 0), 0);
    SweepWorkFolder(workFolder());
    EXPECT_FALSE(Exists(oldWorkFile));
    EXPECT_TRUE(Exists(freshWorkFile));
    EXPECT_TRUE(Exists(userFileOfLikeName));
    std::filesystem::remove(freshWorkFile);
    std::filesystem::remove(userFileOfLikeName);
}

// What a killed replacement left is cleared by the next operation that gives a file a
// temporary name in that folder, before it does.
TEST_F(CarrierSafetyTest, AReplacementClearsWhatKilledRunsLeftInItsFolder)
{
    const std::string carrier = hiddenCarrier();
    const std::string abandoned = write(".hidden.bmp.abcd1234.zorvane-tmp", "left by a killed run");
    auto opened = HiddenCarrier::Open(carrier, Guarded(Password), context());
    ASSERT_TRUE(opened);

    ASSERT_TRUE(opened->changePassword(Guarded("newpass1"), context()));

    EXPECT_FALSE(Exists(abandoned));
}

// Until its rename a replacement is its owner's alone, under its temporary name too; it
// takes the mode of the file it replaces (or a new file's) only once it has that name.
TEST_F(CarrierSafetyTest, AReplacementIsPrivateUntilItsRename)
{
    const std::string carrier = hiddenCarrier();
    const std::string newPassword = "newpass1";
    const std::string secret = write("more.txt", "thirteen bytes");
    const std::string older = write("out.txt", "an older copy");
    const std::string target = write("target.bmp", "an older target");
    const auto unhideOnto = [&](const std::string& output) {
        return [&, output](const EngineContext& with) -> Status {
            auto opened = HiddenCarrier::Open(carrier, Guarded(Password), with);
            if (!opened) {
                return std::unexpected(opened.error());
            }
            const auto written = opened->unhideTo(output, with);
            return written ? Status{} : std::unexpected(written.error());
        };
    };
    struct Case
    {
        std::string_view name;
        std::string path;
        mode_t mode; // the file's mode before and after
        std::function<Status(const EngineContext&)> run;
    };
    const std::array cases{
        Case{"unhide -f -o", older, 0644, unhideOnto(older)},
        Case{"passwd", carrier, 0644,
             [&](const EngineContext& with) {
                 return ChangeCarrierPassword(carrier, Password, newPassword, with);
             }},
        // A read-only carrier cannot be cut in place: clean replaces it.
        Case{"clean by replacement", carrier, 0444,
             [&](const EngineContext& with) {
                 return CleanHiddenBlock(carrier, newPassword, with);
             }},
        Case{"hide over a target", target, 0640,
             [&](const EngineContext& with) {
                 return HideFormat::Ordinary().hideFile(secret, file("cat.bmp"), target,
                                                        Guarded(Password), with);
             }},
    };
    const PermissionChecks asAnyUser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(c.path.c_str(), c.mode), 0);
        std::optional<mode_t> underTemporaryName;
        const TemporaryNameWatch watch(
            [&](const std::string& temporary) { underTemporaryName = PermissionsOf(temporary); });
        const Status done = c.run(context());
        ASSERT_TRUE(done) << done.error().message();
        EXPECT_EQ(underTemporaryName, std::optional<mode_t>(0600));
        EXPECT_EQ(PermissionsOf(c.path), c.mode);
    }

    // A new file, linked straight under its name, is private while it is written too.
    auto created = AtomicReplace::Begin(file("new.txt"), 0666);
    ASSERT_TRUE(created);
    struct stat open
    {};
    ASSERT_EQ(::fstat(created->file().descriptor(), &open), 0);
    EXPECT_EQ(open.st_mode & 07777, 0600U);
    ASSERT_TRUE(created->commit());
    EXPECT_EQ(PermissionsOf(file("new.txt")), NewFilePermissions());
}

// A run killed between the rename and the mode change leaves the complete new file under
// the destination's name, still private, whatever mode the old file had.
TEST_F(CarrierSafetyTest, AKillRightAfterTheRenameLeavesAPrivateFile)
{
    constexpr int KilledAfterRename = 87;
    struct Case
    {
        std::string_view name;
        mode_t oldMode;
        // Sets the files up and gives the path the operation replaces.
        std::function<std::string()> prepare;
        std::function<Status(const std::string& path)> run;
        std::function<void(const std::string& path)> checkNewFile;
    };
    const std::string secret = write("more.txt", "thirteen bytes");
    const auto opensTo = [&](std::string_view password, const std::string& expected) {
        return [&, password, expected](const std::string& path) {
            const auto unhidden = UnhideBesideCarrier(path, password, context());
            ASSERT_TRUE(unhidden) << unhidden.error().message();
            EXPECT_EQ(ReadWholeFile(*unhidden), expected);
            std::filesystem::remove(*unhidden);
        };
    };
    const std::array cases{
        Case{"passwd", 0644, [&] { return hiddenCarrier(); },
             [&](const std::string& path) {
                 return ChangeCarrierPassword(path, Password, "newpass1", context());
             },
             opensTo("newpass1", secretBytes)},
        Case{"clean by replacement", 0444, [&] { return hiddenCarrier(); },
             [&](const std::string& path) { return CleanHiddenBlock(path, Password, context()); },
             [&](const std::string& path) { EXPECT_EQ(ReadWholeFile(path), carrierBytes); }},
        Case{"unhide -f -o", 0644,
             [&] {
                 hiddenCarrier();
                 return write("out.txt", "an older copy");
             },
             [&](const std::string& path) -> Status {
                 auto opened =
                     HiddenCarrier::Open(file("hidden.bmp"), Guarded(Password), context());
                 if (!opened) {
                     return std::unexpected(opened.error());
                 }
                 const auto written = opened->unhideTo(path, context());
                 return written ? Status{} : std::unexpected(written.error());
             },
             [&](const std::string& path) { EXPECT_EQ(ReadWholeFile(path), secretBytes); }},
        Case{"hide over a target", 0640,
             [&] {
                 write("cat.bmp", carrierBytes);
                 return write("target.bmp", "an older target");
             },
             [&](const std::string& path) {
                 return HideFormat::Ordinary().hideFile(secret, file("cat.bmp"), path,
                                                        Guarded(Password), context());
             },
             opensTo(Password, "thirteen bytes")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.prepare();
        ASSERT_EQ(::chmod(path.c_str(), c.oldMode), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A read-only carrier is replaced, not cut in place, for root too.
            const PermissionChecks asAnyUser;
            const KillAfterRename killed(KilledAfterRename);
            ::_exit(c.run(path) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == KilledAfterRename) << status;
        EXPECT_EQ(PermissionsOf(path), 0600U);
        c.checkNewFile(path);
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
    }
}

// A run killed after the new file got its temporary name and before the rename leaves
// that file, private; the next unhide into the folder removes it before it writes, even
// one that needs no temporary name of its own.
TEST_F(CarrierSafetyTest, AKillBeforeTheRenameLeavesAPrivateLeftoverTheNextUnhideRemoves)
{
    const std::string carrier = hiddenCarrier();
    const std::string output = write("out.txt", "an older copy");
    ASSERT_EQ(::chmod(output.c_str(), 0644), 0);
    constexpr int KilledAtRename = 86;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const EngineContext killed = context();
        const TemporaryNameWatch killAtRename([](const std::string&) { ::_exit(KilledAtRename); });
        auto opened = HiddenCarrier::Open(carrier, Guarded(Password), killed);
        ::_exit(opened && opened->unhideTo(output, killed) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == KilledAtRename) << status;

    const std::vector<std::string> left = leftovers();
    ASSERT_EQ(left.size(), 1U);
    EXPECT_TRUE(IsTemporaryFileName(left[0])) << left[0];
    EXPECT_EQ(PermissionsOf(file(left[0])), 0600U);
    EXPECT_EQ(ReadWholeFile(file(left[0])), secretBytes);
    EXPECT_EQ(ReadWholeFile(output), "an older copy");

    const auto unhidden = UnhideBesideCarrier(carrier, Password, context());
    ASSERT_TRUE(unhidden) << unhidden.error().message();
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

// A run killed at any moment leaves the complete old or the complete new file, and
// nothing else: EngineTest checks the folders for leftovers after every test.
TEST_F(CarrierSafetyTest, AKilledOperationLeavesTheOldOrTheNewFileAndNothingElse)
{
    const std::string big = PatternBytes(16 * 1024 * 1024, 63);
    const std::string carrier = write("big.bmp", big);
    const std::string secretText = PatternBytes(4 * 1024 * 1024, 64);
    const std::string secret = write("plan.txt", secretText);
    HideOrFail(secret, carrier, file("hidden.bmp"), Password, context());
    const std::string hidden = ReadWholeFile(file("hidden.bmp"));

    const auto clean = [&] {
        auto opened = HiddenCarrier::Open(file("hidden.bmp"), Guarded(Password), context());
        return opened ? opened->clean(context()) : Status(std::unexpected(opened.error()));
    };
    using Moments = std::vector<std::chrono::microseconds>;
    const Moments spread{0us, 500us, 2000us, 8000us, 30000us};
    struct Run
    {
        std::string_view name;
        std::function<Status()> operation;
        Moments moments;
        bool readOnly = false; // the carrier is read-only, so it cannot be cut in place
    };
    const std::array runs{
        // Cutting is over within a millisecond or so, then its flush to disk follows.
        Run{"clean", clean, {0us, 100us, 250us, 500us, 1000us, 2000us, 4000us, 8000us}},
        Run{"clean by replacement", clean, spread, true},
        Run{"passwd",
            [&] {
                return ChangeCarrierPassword(file("hidden.bmp"), Password, "newpass1", context());
            },
            spread},
        Run{"unhide",
            [&] {
                const auto unhidden = UnhideBesideCarrier(file("hidden.bmp"), Password, context());
                return unhidden ? Status{} : std::unexpected(unhidden.error());
            },
            spread},
        Run{"hide",
            [&] {
                return HideFormat::Ordinary().hideFile(secret, carrier, file("hidden.bmp"),
                                                       Guarded(Password), context());
            },
            spread},
    };
    for (const Run& run : runs) {
        for (const auto delay : run.moments) {
            SCOPED_TRACE(std::string(run.name) + " killed after " + std::to_string(delay.count()) +
                         " us");
            ::chmod(file("hidden.bmp").c_str(), 0600);
            WriteWholeFile(file("hidden.bmp"), hidden);
            ASSERT_EQ(::chmod(file("hidden.bmp").c_str(), run.readOnly ? 0400 : 0600), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                const zorvane::test::PermissionChecks asAnyUser;
                ::_exit(run.operation() ? 0 : 1);
            }
            std::this_thread::sleep_for(delay);
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);

            const std::string after = ReadWholeFile(file("hidden.bmp"));
            const bool isOld = after == hidden;
            const bool isNew =
                run.name.starts_with("clean") ? after == big
                : run.name == "passwd"
                    ? ReadHideHeader(file("hidden.bmp"), "newpass1", context()).has_value() &&
                          after.size() == hidden.size()
                    : after == hidden;
            EXPECT_TRUE(isOld || isNew) << "a file of " << after.size() << " bytes";
            // An unhide leaves the whole secret or nothing, never some of its plain bytes.
            if (Exists(file("!plan.txt"))) {
                EXPECT_EQ(ReadWholeFile(file("!plan.txt")), secretText);
                std::filesystem::remove(file("!plan.txt"));
            }
            // Replacing a file needs a name for the new one until the rename; only a
            // kill in that instant leaves it, in our own form, for the next sweep.
            for (const std::string& left : leftovers()) {
                EXPECT_TRUE(IsTemporaryFileName(left)) << left;
            }
            SweepTemporaryFiles(file(""));
            EXPECT_EQ(leftovers(), std::vector<std::string>{});
        }
    }
}

} // namespace
} // namespace zorvane::test
