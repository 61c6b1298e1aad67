// SPDX-License-Identifier: MIT
// Writes the seed corpora of the fuzz targets into the folder given (fuzz/corpus):
//   fuzz_make_seeds fuzz/corpus
// The sealed seeds are sealed with the cheapest Argon2id limits, in the current
// envelope format; their salts and nonces are random, so each run writes new ones.

#include "engine/embed/EmbeddedFormat.h"
#include "engine/embed/SampleCarrier.h"
#include "engine/format/HideHeader.h"
#include "engine/format/PasswordScramble.h"
#include "engine/format/RepeatingKeyXor.h"
#include "engine/format/SealedEnvelope.h"
#include "engine/format/SealedVersion3.h"
#include "engine/work/OperationContext.h"
#include "engine/zorvane/PosixFile.h"
#include "tests/support/SealedEnvelopeWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using namespace zorvane;
using namespace std::string_literals;

std::filesystem::path g_root;

void Write(const std::string& target, const std::string& name, std::string_view bytes)
{
    const std::filesystem::path folder = g_root / target;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Pattern(std::size_t length, unsigned seed)
{
    std::string bytes(length, '\0');
    for (std::size_t index = 0; index < length; ++index) {
        seed = seed * 1103515245u + 12345u;
        bytes[index] = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// Carrier, enciphered secret, plain header: the ordinary target enciphers the header.
std::string OrdinaryCarrier(const std::string& secret, const std::string& plainHeader)
{
    std::string enciphered = secret;
    RepeatingKeyXor(PasswordScramble("hunter22")).apply(enciphered, 0);
    return Pattern(100, 1) + enciphered + plainHeader;
}

std::string RawHeader(const std::string& fields)
{
    std::string header = std::string(HideMarker) + "*" + fields;
    header.resize(HideHeaderSize - 2, '\0');
    return header + "\r\n";
}

void OrdinarySeeds()
{
    const std::string secret = "thirteen byte";
    const auto header = BuildHideHeader("notes.txt", secret.size());
    Write("ordinary_unhide", "hidden", OrdinaryCarrier(secret, {header->begin(), header->end()}));
    Write("ordinary_unhide", "nothing-hidden", Pattern(190, 2));
    Write("ordinary_unhide", "name-with-slash",
          OrdinaryCarrier(secret, RawHeader("a/b.txt*13*" + std::string(EncryptTag) + "*")));
    Write("ordinary_unhide", "size-beyond-file",
          OrdinaryCarrier(secret, RawHeader("x.txt*999999*" + std::string(EncryptTag) + "*")));
}

void SealedSeed(const std::string& name, const std::string& secretName, const std::string& secret)
{
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "seed-secret";
    std::ofstream(scratch, std::ios::binary).write(secret.data(), std::streamsize(secret.size()));
    const std::filesystem::path sealedPath = g_root / "sealed_envelope" / name;
    std::filesystem::create_directories(sealedPath.parent_path());
    auto input = PosixFile::OpenForReading(scratch, PosixFile::Links::Refuse);
    std::filesystem::remove(sealedPath);
    auto output = PosixFile::OpenOrCreateForWriting(sealedPath);
    const EngineContext context;
    OperationContext operation(context);
    const auto sealedSecret =
        test::SealSecret(*input, secret.size(), secretName, "fuzzing password", LowestSealingLimits,
                         *output, operation);
    if (!sealedSecret || !output->close()) {
        std::fprintf(stderr, "cannot seal %s\n", name.c_str());
    }
    std::filesystem::remove(scratch);
}

// A file that ends with a block of version 3 behind `carrier`, under the password and
// limits that the sealed_version3 target opens with; its secrets are the ones that
// target knows.
void SealedVersion3Seed(const std::string& name, const std::string& carrier,
                        const std::string& secretName, const std::string& secret)
{
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "seed-secret";
    std::ofstream(scratch, std::ios::binary).write(secret.data(), std::streamsize(secret.size()));
    const std::filesystem::path sealedPath = g_root / "sealed_version3" / name;
    std::filesystem::create_directories(sealedPath.parent_path());
    auto input = PosixFile::OpenForReading(scratch, PosixFile::Links::Refuse);
    std::filesystem::remove(sealedPath);
    auto output = PosixFile::OpenOrCreateForWriting(sealedPath);
    const EngineContext context;
    OperationContext operation(context);
    SealedV3Options options;
    options.limits = LowestSealingLimits;
    const bool written = output->write(carrier).has_value() &&
                         SealSecretV3(*input, secret.size(), secretName, "fuzzing password",
                                      options, *output, operation)
                             .has_value();
    if (!written || !output->close()) {
        std::fprintf(stderr, "cannot seal %s\n", name.c_str());
    }
    std::filesystem::remove(scratch);
}

// For each plain carrier "plain-NAME" in the embedded_reader corpus (small pictures and
// sounds made once with other tools), "embedded-NAME": the same carrier with the secret
// that target knows embedded under its password and limits.
void EmbeddedSeeds()
{
    const std::filesystem::path folder = g_root / "embedded_reader";
    if (!std::filesystem::is_directory(folder)) {
        return;
    }
    const std::string secret = "a secret embedded in the samples\n";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("plain-")) {
            continue;
        }
        std::ifstream input(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(input)), {});
        auto carrier =
            OpenSampleCarrier(std::vector<unsigned char>(bytes.begin(), bytes.end()), name);
        const std::filesystem::path embeddedPath = folder / ("embedded-" + name.substr(6));
        std::filesystem::remove(embeddedPath);
        auto output = PosixFile::OpenOrCreateForWriting(embeddedPath);
        const bool written =
            carrier && output &&
            embed::EmbedSealedSecret(**carrier, "notes.txt", secret, "fuzzing password",
                                     embed::DefaultCodeWidth, LowestSealingLimits)
                .has_value() &&
            (*carrier)->writeTo(*output).has_value() && output->close().has_value();
        if (!written) {
            std::fprintf(stderr, "cannot embed in %s\n", name.c_str());
        }
    }
}

std::string SevenPattern(std::size_t length)
{
    std::string bytes(length, '\0');
    for (std::size_t index = 0; index < length; ++index) {
        bytes[index] = static_cast<char>((index * 7 + 1) & 0xFF);
    }
    return bytes;
}

void SealedVersion3Seeds()
{
    const std::string notes = "a secret for the version 3 reader\n";
    SealedVersion3Seed("block-alone", "", "notes.txt", notes);
    SealedVersion3Seed("behind-carrier", Pattern(100, 1), "notes.txt", notes);
    SealedVersion3Seed("two-chunks", Pattern(40, 4), "pattern.bin", SevenPattern(70000));
    Write("sealed_version3", "nothing-sealed", Pattern(300, 5));
}

void SettingsSeeds()
{
    Write("settings_file", "last-open",
          "/home/u/pics\0"
          "[AppPath]\nAppPath=/x/\n[Star_up Folder]\nPath=2\nPath_Name=/data\n"
          "[Option]\nTray=True\nSaveMsg=False\nSeal=True\n"s);
    Write("settings_file", "folder-with-line-breaks",
          "odd\n[Option]\nTray=True\0[Star_up Folder]\nPath=2\nPath_Name=/x\n"s);
    Write("settings_file", "hand-edited",
          "/srv\0; kept\n[star_up folder]\n path = 2 \n[Option]\nTray =  True \n\n[Other]\nx=1\n"s);
    Write("settings_file", "no-file", "/"s);
    // A folder longer than a stored value, in characters of two bytes.
    std::string longFolder = "/";
    for (int index = 0; index < 150; ++index) {
        longFolder += "\xC3\xA9";
    }
    Write("settings_file", "long-folder", longFolder + "\0[Star_up Folder]\nPath=2\n"s);
}

void ArgumentSeeds()
{
    const std::pair<const char*, std::string> seeds[] = {
        {"hide", "hide\0--seal\0notes.txt\0cat.bmp\0out\0--password-file\0p"s},
        {"hide-from-stdin", "hide\0-\0cat.bmp\0out\0--name=notes.txt\0--password-fd\0003"s},
        {"unhide", "unhide\0c.bmp\0-o\0-\0--password-stdin\0-q"s},
        {"passwd", "--work-dir\0/w\0passwd\0c.bmp\0--new-password-file=n\0--password-file=p"s},
        {"help", "help\0clean"s},
        {"password-as-command", "hunter22\0c.bmp"s},
        {"password-as-option", "unhide\0c.bmp\0--password=hunter22"s},
    };
    for (const auto& [name, arguments] : seeds) {
        Write("cli_arguments", name, arguments);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds CORPUS_FOLDER\n");
        return 2;
    }
    g_root = argv[1];
    OrdinarySeeds();
    SealedSeed("small", "notes.txt", "thirteen byte");
    SealedSeed("empty", "empty.txt", "");
    SealedSeed("two-chunks", "big.bin", Pattern(70000, 3));
    SealedVersion3Seeds();
    EmbeddedSeeds();
    SettingsSeeds();
    ArgumentSeeds();
    return 0;
}
