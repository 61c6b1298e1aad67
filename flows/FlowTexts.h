// SPDX-License-Identifier: MIT
#pragma once

#include "ComposedText.h"
#include "engine/zorvane/HideFormat.h"
#include "engine/zorvane/PasswordRules.h"
#include "identity/AppInfo.h"

#include <QLatin1String>

// Texts that more than one flow shows, spelled exactly as the user sees them. The
// limits they name come from the engine's constants that enforce them.
namespace zorvane::flowtexts {

namespace composed {
inline constexpr auto PasswordLengthLine2 = ComposedText::Of(
    "must be between ", MinOrdinaryPasswordLength, " and ", MaxOrdinaryPasswordLength);
inline constexpr auto PasswordLengthPrompt =
    ComposedText::Of("the length of the password must be between ", MinOrdinaryPasswordLength,
                     " and ", MaxOrdinaryPasswordLength);
inline constexpr auto SealedPasswordLengthLine2 =
    ComposedText::Of("must be between ", MinSealedPasswordLength, " and ", MaxSealedPasswordLength);
inline constexpr auto SealedPasswordLengthPrompt = ComposedText::Of(
    "the length of the password must be between ", MinSealedPasswordLength, " and ",
    MaxSealedPasswordLength,
    ", and it must be hard to guess: several words that do not belong together, or Generate "
    "for a passphrase");
inline constexpr auto CarrierTooSmall =
    ComposedText::Of("the file must be more than ", MinCarrierSize, "Byte  ");
inline constexpr auto CarrierFileTooSmall =
    ComposedText::Of("the carrier file must be more than ", MinCarrierSize, "Byte  ");
} // namespace composed

// Title of every message box of the operation flows.
inline constexpr QLatin1String MessageTitle{appinfo::Title.data(),
                                            static_cast<qsizetype>(appinfo::Title.size())};

// The filter of the file dialogs that offer every file.
inline constexpr QLatin1String AllFilesText{"All Files (*.*)"};
inline constexpr QLatin1String AllFilesPattern{"*.*"};

inline constexpr QLatin1String HaveNotInputPassword{"--have not input password"};
inline constexpr QLatin1String PasswordLengthLine1{"--the length of the password"};
inline constexpr QLatin1String PasswordLengthLine2 = composed::PasswordLengthLine2.latin1();
inline constexpr QLatin1String PasswordLengthInvalid{"The length of the password is invalid"};
inline constexpr QLatin1String PasswordLengthPrompt = composed::PasswordLengthPrompt.latin1();
// The same for a sealed file, whose password is longer and must be hard to guess.
inline constexpr QLatin1String SealedPasswordLengthLine2 =
    composed::SealedPasswordLengthLine2.latin1();
inline constexpr QLatin1String SealedPasswordLengthPrompt =
    composed::SealedPasswordLengthPrompt.latin1();
inline constexpr QLatin1String WeakPasswordLine{"--the password is too easy to guess"};
inline constexpr QLatin1String WeakPasswordHelp{
    "Several words that do not belong together help, or Generate for a passphrase."};
inline constexpr QLatin1String RetypePrompt{"type the password again"};
inline constexpr QLatin1String PasswordsDiffer{"The two passwords are not the same"};
// A NUL or other control character could not be typed again, so it is refused.
inline constexpr QLatin1String PasswordControlLine{"--the password contains a control character"};
inline constexpr QLatin1String PasswordControl{
    "The password must not contain a NUL or other control character"};
inline constexpr QLatin1String PasswordsDifferLine{"--the passwords are not the same"};

inline constexpr QLatin1String FileTooSmallLine{"--the file is too small"};
inline constexpr QLatin1String CarrierTooSmall = composed::CarrierTooSmall.latin1();
inline constexpr QLatin1String CarrierFileTooSmall = composed::CarrierFileTooSmall.latin1();
inline constexpr QLatin1String SelectTheCarrierFile{"--select the carrier file   "};

inline constexpr QLatin1String NoHiddenInformationLine1{
    "--This file has not hidden information in it"};
inline constexpr QLatin1String NoHiddenInformationLine2{"--or the password is wrong"};
inline constexpr QLatin1String NoHiddenInformation{
    "This file has not hidden information in it or the password is wrong !"};

inline constexpr QLatin1String Done{"--done."};

} // namespace zorvane::flowtexts
