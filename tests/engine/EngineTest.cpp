// SPDX-License-Identifier: MIT
#include "EngineTest.h"

#include "engine/zorvane/GuardedPassword.h"
#include "engine/zorvane/HiddenCarrier.h"
#include "engine/zorvane/HideFormat.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvane::test {

namespace {

std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

} // namespace

void EngineTest::SetUp()
{
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern =
        std::string(temporary != nullptr ? temporary : "/tmp") + "/zorvane-engine-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    m_folder = m_root + "/files/";
    m_workFolder = m_root + "/work/";
    ASSERT_EQ(::mkdir(m_folder.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(m_workFolder.c_str(), 0700), 0);
}

void EngineTest::TearDown()
{
    if (!m_root.empty()) {
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
        std::error_code ignored;
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_root, ignored);
    }
}

std::string EngineTest::file(std::string_view name) const
{
    return m_folder + std::string(name);
}

std::string EngineTest::write(std::string_view name, std::string_view bytes) const
{
    const std::string path = file(name);
    WriteWholeFile(path, bytes);
    return path;
}

EngineContext EngineTest::context() const
{
    return EngineContext{};
}

std::vector<std::string> EngineTest::leftovers() const
{
    std::vector<std::string> found = NamesIn(m_workFolder);
    for (const std::string& name : NamesIn(m_folder)) {
        if (name.starts_with(".")) {
            found.push_back(name);
        }
    }
    return found;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream input(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const std::string& path, std::string_view bytes)
{
    std::ofstream output(path, std::ios::binary | std::ios::trunc);
    output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(output.good()) << path;
}

bool Exists(const std::string& path)
{
    struct stat status
    {};
    return ::lstat(path.c_str(), &status) == 0;
}

mode_t PermissionsOf(const std::string& path)
{
    struct stat status
    {};
    if (::stat(path.c_str(), &status) != 0) {
        return 0;
    }
    return status.st_mode & 07777;
}

mode_t NewFilePermissions()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string XorReference(std::string_view data, std::string_view key)
{
    std::string out(data);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    }
    return out;
}

void HideOrFail(const std::string& secret, const std::string& carrier, const std::string& target,
                std::string_view password, const EngineContext& context)
{
    const auto hidden =
        HideFormat::Ordinary().hideFile(secret, carrier, target, Guarded(password), context);
    ASSERT_TRUE(hidden) << hidden.error().message();
}

std::string CraftTarget(std::string_view carrier, std::string_view secret,
                        std::string_view headerText, std::string_view key)
{
    std::string header(headerText);
    header.resize(88, '\0');
    header += "\r\n";
    return std::string(carrier) + XorReference(secret, key) + XorReference(header, key);
}

Result<HiddenSecretInfo> ReadHideHeader(const std::string& carrier, std::string_view password,
                                        const EngineContext& context)
{
    auto opened = HiddenCarrier::Open(carrier, Guarded(password), context);
    if (!opened) {
        return std::unexpected(opened.error());
    }
    return opened->info();
}

Result<std::string> UnhideBesideCarrier(const std::string& carrier, std::string_view password,
                                        const EngineContext& context)
{
    auto opened = HiddenCarrier::Open(carrier, Guarded(password), context);
    if (!opened) {
        return std::unexpected(opened.error());
    }
    return opened->unhide(context);
}

Status ChangeCarrierPassword(const std::string& carrier, std::string_view oldPassword,
                             std::string_view newPassword, const EngineContext& context)
{
    auto opened = HiddenCarrier::Open(carrier, Guarded(oldPassword), context);
    if (!opened) {
        return std::unexpected(opened.error());
    }
    return opened->changePassword(Guarded(newPassword), context);
}

Status CleanHiddenBlock(const std::string& carrier, std::string_view password,
                        const EngineContext& context)
{
    auto opened = HiddenCarrier::Open(carrier, Guarded(password), context);
    if (!opened) {
        return std::unexpected(opened.error());
    }
    return opened->clean(context);
}

} // namespace zorvane::test
