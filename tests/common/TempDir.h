// A temporary directory for tests: the fixture `TempDir` makes it the working directory of each
// test; `MakeTempDirectory` and `RemoveTempDirectory` serve helpers that only need the folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace moldrake::test {

// A new empty directory "<prefix>-XXXXXX" in the system's temporary folder; empty on failure.
inline std::filesystem::path MakeTempDirectory(const std::string& prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 pick(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix + "-";
        for (int i = 0; i < 6; ++i) name += kLetters[pick() % (sizeof kLetters - 1)];
        const std::filesystem::path dir = base / name;
        if (std::filesystem::create_directory(dir, ec)) return dir;  // false when it was there already
        if (ec) return {};
    }
    return {};
}

// Removes the directory and everything in it, also when a test took away its write permission.
inline void RemoveTempDirectory(const std::filesystem::path& dir) {
    if (dir.empty()) return;
    std::error_code ec;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir, ec);
}

// Each test runs in a fresh temporary directory that is its working directory; the previous
// working directory is restored and the temporary one removed afterwards.
class TempDir : public ::testing::Test {
protected:
    explicit TempDir(std::string prefix = "moldrake-test") : Prefix(std::move(prefix)) {}

    std::filesystem::path Dir;
    std::filesystem::path PreviousDir;

    void SetUp() override {
        PreviousDir = std::filesystem::current_path();
        Dir = MakeTempDirectory(Prefix);
        ASSERT_FALSE(Dir.empty()) << "no temporary directory for " << Prefix;
        std::filesystem::current_path(Dir);
    }
    void TearDown() override {
        std::filesystem::current_path(PreviousDir);
        RemoveTempDirectory(Dir);
    }

    // A path inside the directory.
    std::string P(const std::string& name) const { return (Dir / name).string(); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Dir / name); }
    // Names of the files in the directory, sorted.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string Prefix;
};

}  // namespace moldrake::test
