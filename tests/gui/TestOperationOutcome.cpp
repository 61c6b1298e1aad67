// SPDX-License-Identifier: MIT
#include "flows/OperationOutcome.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace zorvane {
namespace {

// The report lines of an operation, from the raised busy flag on, and the notice
// its end gives; the lines stop at the first that closes the operation.
TEST(OperationOutcome, NoticeNamesWhatHappened)
{
    struct Case
    {
        const char* name;
        QStringList lines;
        QString notice;
    };
    const Case cases[] = {
        {"hide", {"--save target file ", "/pics/~cat.bmp", "--done."}, "~cat.bmp written"},
        {"sealed hide",
         {"--save target file ", "/pics/~cat.bmp", "--sealed with strong encryption", "--done."},
         "~cat.bmp written"},
        {"unhide", {"--unhide file ", "/pics/ !notes.txt", "--done."}, " !notes.txt written"},
        {"change password",
         {"--change the password ", "/pics/cat.bmp", "--done."},
         "cat.bmp written"},
        {"clean", {"/pics/cat.bmp", "--has reverted to type", "--done."}, "cat.bmp written"},
        {"stopped", {"--stopped"}, "stopped"},
        {"failed", {"--failed: the disk is full"}, "failed: the disk is full"},
        {"damaged",
         {"--the hidden information in this file is damaged"},
         "failed: the hidden information in this file is damaged"},
        {"no file named", {"--done."}, "done."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OperationWatch watch;
        watch.start();
        std::optional<OperationOutcome> outcome;
        for (const QString& line : c.lines) {
            EXPECT_FALSE(outcome) << "closed before " << line.toStdString();
            outcome = watch.see(line);
        }
        ASSERT_TRUE(outcome);
        EXPECT_EQ(OutcomeNotice(*outcome), c.notice);
        EXPECT_FALSE(watch.see("--done.")) << "one outcome per operation";
    }
}

TEST(OperationOutcome, LinesOutsideAnOperationTellNothing)
{
    OperationWatch watch;
    EXPECT_FALSE(watch.see("--done."));
    EXPECT_FALSE(watch.see("--stopped"));
    // A path before the start is not the written file.
    EXPECT_FALSE(watch.see("/pics/old.bmp"));
    watch.start();
    const std::optional<OperationOutcome> outcome = watch.see("--done.");
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->fileName.isEmpty());
}

} // namespace
} // namespace zorvane
