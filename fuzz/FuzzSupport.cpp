// SPDX-License-Identifier: MIT
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace zorvane::fuzz {

void Require(bool holds, std::string_view what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()),
                     what.data());
        std::abort();
    }
}

ScratchFolder& ScratchFolder::Get()
{
    static ScratchFolder folder;
    return folder;
}

ScratchFolder::ScratchFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp != nullptr && tmp[0] == '/' ? tmp : "/dev/shm";
    if (::access(base.c_str(), W_OK) != 0) {
        base = "/tmp";
    }
    std::string pattern = base + "/zorvane-fuzz.XXXXXX";
    Require(::mkdtemp(pattern.data()) != nullptr, "cannot make a scratch folder");
    m_path = pattern;
    static const std::string removed = m_path;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(removed, ignored);
    });
}

std::string ScratchFolder::file(std::string_view name) const
{
    return m_path + "/" + std::string(name);
}

std::set<std::string> ScratchFolder::names() const
{
    std::set<std::string> result;
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
        result.insert(entry.path().filename().string());
    }
    return result;
}

void ScratchFolder::clear() const
{
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
        std::filesystem::remove_all(entry.path());
    }
}

void WriteWholeFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Require(out.good(), "cannot write a scratch file");
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    Require(in.good(), "cannot read a scratch file");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace zorvane::fuzz
