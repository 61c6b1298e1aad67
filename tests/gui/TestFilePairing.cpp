// SPDX-License-Identifier: MIT
#include "flows/FilePairing.h"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

TEST(FilePairing, PictureOrSoundBecomesTheCarrierWhateverTheOrder)
{
    struct Case
    {
        QStringList given;
        QString secret;
        QString carrier;
        QStringList unused;
    };
    const Case cases[] = {
        {{"/d/notes.txt", "/p/cat.bmp"}, "/d/notes.txt", "/p/cat.bmp", {}},
        {{"/p/cat.bmp", "/d/notes.txt"}, "/d/notes.txt", "/p/cat.bmp", {}},
        {{"/p/CAT.JPEG", "/d/notes.txt"}, "/d/notes.txt", "/p/CAT.JPEG", {}},
        {{"/s/tune.Wav", "/d/a.pdf"}, "/d/a.pdf", "/s/tune.Wav", {}},
        // The kinds do not tell: the given order does.
        {{"/p/a.gif", "/p/b.jpg"}, "/p/a.gif", "/p/b.jpg", {}},
        {{"/p/b.jpg", "/p/a.gif"}, "/p/b.jpg", "/p/a.gif", {}},
        {{"/d/a.txt", "/d/b.txt"}, "/d/a.txt", "/d/b.txt", {}},
        // More than two: the first of each kind.
        {{"/d/a.txt", "/p/cat.bmp", "/d/b.txt"}, "/d/a.txt", "/p/cat.bmp", {"/d/b.txt"}},
        {{"/p/cat.bmp", "/p/dog.gif", "/d/a.txt"}, "/d/a.txt", "/p/cat.bmp", {"/p/dog.gif"}},
        {{"/d/a.txt", "/d/b.txt", "/p/cat.bmp"}, "/d/a.txt", "/p/cat.bmp", {"/d/b.txt"}},
        {{"/p/a.bmp", "/p/b.bmp", "/p/c.bmp"}, "/p/a.bmp", "/p/b.bmp", {"/p/c.bmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.join(' ').toStdString());
        const FilePairing pairing = PairFiles(c.given);
        EXPECT_EQ(pairing.secret, c.secret);
        EXPECT_EQ(pairing.carrier, c.carrier);
        EXPECT_EQ(pairing.unused, c.unused);
        EXPECT_EQ(pairing.reportLines.isEmpty(), c.unused.isEmpty());
        EXPECT_EQ(pairing.message.isEmpty(), c.unused.isEmpty());
    }
}

TEST(FilePairing, MoreThanTwoSayWhichAreUsedAndWhy)
{
    const FilePairing reordered = PairFiles({"/d/a.txt", "/d/b.txt", "/p/cat.bmp", "/p/x.gif"});
    EXPECT_EQ(reordered.reportLines, (QStringList{"--only two of 4 files are used",
                                                  "--the secret: a.txt (not a picture or sound)",
                                                  "--the carrier: cat.bmp (a picture or sound)",
                                                  "--not used: b.txt", "--not used: x.gif"}));
    EXPECT_EQ(reordered.message,
              "Zorvane takes two files at a time: the secret and the carrier.\n"
              "Used:\n  /d/a.txt\n  /p/cat.bmp\nNot used:\n  /d/b.txt\n  /p/x.gif");

    const FilePairing inOrder = PairFiles({"/p/a.bmp", "/p/b.bmp", "/p/c.bmp"});
    EXPECT_EQ(inOrder.reportLines,
              (QStringList{"--only the first two of 3 files are used",
                           "--the secret: a.bmp (given first)",
                           "--the carrier: b.bmp (a picture or sound)", "--not used: c.bmp"}));
}

} // namespace
} // namespace zorvane
