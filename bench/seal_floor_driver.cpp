// SPDX-License-Identifier: MIT
// The floor of sealing and unsealing as a program of its own (SealFloor.h), so that
// bench/seal_vs_peers.sh runs it beside zorvane-cli, age and gpg: one thread, libsodium
// alone, at the Argon2id limits sealed files get.
//
//   engine_seal_floor seal|unseal PASSWORD_FILE INPUT OUTPUT
//
// The password is the first line of PASSWORD_FILE.

#include "SealFloor.h"
#include "engine/format/SealedVersion3Layout.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sodium.h>
#include <string>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "engine_seal_floor: %s\n", what);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 || sodium_init() < 0) {
        Fail("usage: engine_seal_floor seal|unseal PASSWORD_FILE INPUT OUTPUT");
    }
    const std::string mode = argv[1];
    std::string password;
    std::getline(std::ifstream(argv[2]), password);
    const int in = ::open(argv[3], O_RDONLY | O_CLOEXEC);
    const int out = ::open(argv[4], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (in < 0 || out < 0) {
        Fail("cannot open the files");
    }
    if (mode == "seal") {
        zorvane::bench::FloorSeal(password, zorvane::sealed::v3::Limits, in, out);
    } else if (mode == "unseal") {
        zorvane::bench::FloorUnseal(password, zorvane::sealed::v3::Limits, in, out);
    } else {
        Fail("the mode is seal or unseal");
    }
    if (::close(out) != 0) {
        Fail("cannot close the output");
    }
    return 0;
}
