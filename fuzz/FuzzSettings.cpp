// settings.txt as the window reads it at start.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "resources/ArchivePaths.h"

using namespace moldrake;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Both paths start as "old", so the checks hold whether or not the text replaces them: at most
    // 255 characters and no newline.
    std::string hardWar = "old", hardUp = "old";
    ParseArchivePaths(std::string(reinterpret_cast<const char*>(data), size), hardWar, hardUp);
    FUZZ_CHECK(hardWar.size() <= 255 && hardUp.size() <= 255);
    FUZZ_CHECK(hardWar.find('\n') == std::string::npos && hardUp.find('\n') == std::string::npos);
    return 0;
}
