// SPDX-License-Identifier: MIT
#include "engine/zorvane/TargetNames.h"

#include <gtest/gtest.h>
#include <ostream>

namespace zorvane::test {
namespace {

struct ExtensionCase
{
    const char* target;
    const char* carrier;
    const char* expected;
};

// Shown in test names and failure messages.
void PrintTo(const ExtensionCase& c, std::ostream* out)
{
    *out << c.target << " with " << c.carrier;
}

class AdjustTargetExtensionTest : public testing::TestWithParam<ExtensionCase>
{};

TEST_P(AdjustTargetExtensionTest, GivesTheTargetTheCarriersExtension)
{
    const ExtensionCase& c = GetParam();
    EXPECT_EQ(AdjustTargetExtension(c.target, c.carrier), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdjustTargetExtensionTest,
    testing::Values(ExtensionCase{"/pics/secret", "/pics/cat.bmp", "/pics/secret.bmp"},
                    ExtensionCase{"/pics/x.jpg", "/pics/cat.bmp", "/pics/x.jpg.bmp"},
                    ExtensionCase{"/pics/X.BMP", "/pics/cat.bmp", "/pics/X.BMP"},
                    ExtensionCase{"/pics/out", "/pics/a.b.bmp", "/pics/out.b.bmp"},
                    // Everything after the first dot counts, so "b.bmp" is not "bmp".
                    ExtensionCase{"/pics/out.bmp", "/pics/a.b.bmp", "/pics/out.bmp.b.bmp"},
                    ExtensionCase{"/pics/out.B.Bmp", "/pics/a.b.bmp", "/pics/out.B.Bmp"},
                    // Dots in folder names are not part of the file name.
                    ExtensionCase{"/my.pics/out", "/pics/cat.wav", "/my.pics/out.wav"},
                    ExtensionCase{"out", "cat.jpg", "out.jpg"},
                    // A ".jpeg" carrier keeps its own extension; ".jpg" is another one.
                    ExtensionCase{"out.jpeg", "cat.jpg", "out.jpeg.jpg"},
                    ExtensionCase{"out.jpg", "cat.jpeg", "out.jpg.jpeg"},
                    ExtensionCase{"out.JPEG", "cat.jpeg", "out.JPEG"},
                    ExtensionCase{"out", "cat.jpeg", "out.jpeg"},
                    // A name without a dot is its own extension.
                    ExtensionCase{"/pics/out", "/pics/carrier", "/pics/out.carrier"},
                    ExtensionCase{"/pics/carrier", "/pics/carrier", "/pics/carrier"}));

} // namespace
} // namespace zorvane::test
