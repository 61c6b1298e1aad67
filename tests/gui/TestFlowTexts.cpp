// SPDX-License-Identifier: MIT
#include "flows/FlowTexts.h"

#include <QString>
#include <gtest/gtest.h>

namespace zorvane {
namespace {

// The texts that name a rule's limits are put together from the engine's constants;
// the user still reads them exactly as they were written out.
TEST(FlowTexts, TextsWithTheRulesNumbersReadAsWrittenOut)
{
    struct Case
    {
        const char* name;
        QLatin1String composed;
        const char* written;
    };
    const Case cases[] = {
        {"ordinary length line", flowtexts::PasswordLengthLine2, "must be between 5 and 12"},
        {"ordinary length prompt", flowtexts::PasswordLengthPrompt,
         "the length of the password must be between 5 and 12"},
        {"sealed length line", flowtexts::SealedPasswordLengthLine2, "must be between 13 and 256"},
        {"sealed length prompt", flowtexts::SealedPasswordLengthPrompt,
         "the length of the password must be between 13 and 256, and it must be hard to guess: "
         "several words that do not belong together, or Generate for a passphrase"},
        {"carrier too small", flowtexts::CarrierTooSmall, "the file must be more than 100Byte  "},
        {"carrier file too small", flowtexts::CarrierFileTooSmall,
         "the carrier file must be more than 100Byte  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QString(c.composed), QString::fromLatin1(c.written));
    }
}

} // namespace
} // namespace zorvane
