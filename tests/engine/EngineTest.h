// SPDX-License-Identifier: MIT
#pragma once

#include "engine/format/HideHeader.h"
#include "engine/zorvane/EngineContext.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/HiddenSecretInfo.h"
#include "tests/support/FastVersion3Hashing.h"
#include "tests/support/GuardedText.h"
#include "tests/support/PatternBytes.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace zorvane::test {

// Each test gets a fresh folder for its files and a separate work folder, both
// removed afterwards. Every test ends by checking that no operation left a work file
// or a hidden temporary file behind, whether it succeeded or failed. Keys of sealed
// blocks of version 3 are derived quickly (FastVersion3Hashing) unless a test asks
// for the version's own limits.
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Full path of `name` in the test's file folder.
    [[nodiscard]] std::string file(std::string_view name) const;
    std::string write(std::string_view name, std::string_view bytes) const;
    [[nodiscard]] EngineContext context() const;

    [[nodiscard]] const std::string& folder() const { return m_folder; }
    [[nodiscard]] const std::string& workFolder() const { return m_workFolder; }

    // Work files still in the work folder, and dot files in the file folder.
    [[nodiscard]] std::vector<std::string> leftovers() const;

    // From here on, derives the keys of version 3 at the limits the version fixes.
    void deriveAtVersion3Limits() { m_fastHashing.reset(); }

private:
    std::optional<FastVersion3Hashing> m_fastHashing{std::in_place};
    std::string m_root;
    std::string m_folder;
    std::string m_workFolder;
};

[[nodiscard]] std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, std::string_view bytes);
[[nodiscard]] bool Exists(const std::string& path);
[[nodiscard]] mode_t PermissionsOf(const std::string& path);
// Permission bits a newly created file gets: 0666 without the process's umask.
[[nodiscard]] mode_t NewFilePermissions();

// Reference cipher, byte by byte: out[i] = in[i] ^ key[i % key.size()].
[[nodiscard]] std::string XorReference(std::string_view data, std::string_view key);

// The header of the carrier's hidden block, opened with `password`.
[[nodiscard]] Result<HiddenSecretInfo>
ReadHideHeader(const std::string& carrier, std::string_view password, const EngineContext& context);
// Each of these opens the carrier with `password` and runs one operation on it, as the
// front ends do after their header check.
[[nodiscard]] Result<std::string> UnhideBesideCarrier(const std::string& carrier,
                                                      std::string_view password,
                                                      const EngineContext& context);
[[nodiscard]] Status ChangeCarrierPassword(const std::string& carrier, std::string_view oldPassword,
                                           std::string_view newPassword,
                                           const EngineContext& context);
[[nodiscard]] Status CleanHiddenBlock(const std::string& carrier, std::string_view password,
                                      const EngineContext& context);

// Hides in the ordinary format with `password` and fails the test if it fails.
void HideOrFail(const std::string& secret, const std::string& carrier, const std::string& target,
                std::string_view password, const EngineContext& context);

// A target file written by hand: carrier, secret enciphered, then `headerText` padded
// with NUL bytes to 88 bytes, CR LF, enciphered. Lets tests craft damaged headers.
[[nodiscard]] std::string CraftTarget(std::string_view carrier, std::string_view secret,
                                      std::string_view headerText, std::string_view key);

} // namespace zorvane::test
