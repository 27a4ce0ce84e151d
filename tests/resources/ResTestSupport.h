// Shared by the resource and CLI tests: a temporary working directory and small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "common/ByteReader.h"
#include "common/FileUtil.h"

namespace moldrake::test {

// Each test runs in a fresh temporary directory that is its working directory; the previous
// working directory is restored and the temporary one removed afterwards.
class InTempDir : public ::testing::Test {
protected:
    std::filesystem::path Dir;
    std::filesystem::path PreviousDir;

    void SetUp() override {
        PreviousDir = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "moldrake-res-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        Dir = tmpl;
        std::filesystem::current_path(Dir);
    }
    void TearDown() override {
        std::filesystem::current_path(PreviousDir);
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }

    // Writes bytes to a file (relative paths are inside Dir).
    static void Put(const std::string& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }
    static Bytes Get(const std::string& path) {
        Bytes bytes;
        ReadWholeFile(path, bytes);
        return bytes;
    }
    static Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
};

}  // namespace moldrake::test
