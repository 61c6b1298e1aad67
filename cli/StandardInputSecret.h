// SPDX-License-Identifier: MIT
#pragma once

#include "CliFailure.h"
#include "engine/zorvane/SecretInput.h"

#include <string>

namespace zorvane::cli {

// Reads all of standard input into an anonymous file, since hiding must know the
// secret's size before it writes the header. The file has no name, so it vanishes
// when it is closed or the process dies, and nothing is left behind. It is made in
// `nearFolder` (the target's folder, on the disk the target goes to) or, where that
// cannot hold one, in the work folder, which is then created.
//
// The bytes are enciphered before they are written (SpoolCipher, a key of this run in
// guarded memory) and deciphered as the file is read, so no plain byte of the secret
// reaches the disk, not even the free blocks the file leaves behind.
[[nodiscard]] CliResult<SecretInput> ReadSecretFromStandardInput(const std::string& nearFolder,
                                                                 const std::string& workFolder);

// The same from `input`, any descriptor: standard input for the program, a pipe for
// tests.
[[nodiscard]] CliResult<SecretInput> SpoolSecret(int input, const std::string& nearFolder,
                                                 const std::string& workFolder);

} // namespace zorvane::cli
