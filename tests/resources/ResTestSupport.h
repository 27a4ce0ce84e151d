// Shared by the resource and CLI tests: a temporary working directory and small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/ByteReader.h"
#include "common/Checked.h"
#include "common/FileUtil.h"
#include "common/TempDir.h"

namespace moldrake::test {

// The temporary working directory of every resource test, with file helpers of bytes.
class InTempDir : public TempDir {
protected:
    InTempDir() : TempDir("moldrake-res") {}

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
