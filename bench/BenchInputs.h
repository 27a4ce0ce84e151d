// Where the benchmarks find their inputs: the folder named by MOLDRAKE_PERF_DATA (scripts/bench
// writes big.obj, big.shp and mid.* there with gen_big.py), else "perf" beside the working folder.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace moldrake::bench {

inline std::string PerfDataDir() {
    const char* dir = std::getenv("MOLDRAKE_PERF_DATA");
    return dir && *dir ? dir : "perf";
}

inline std::string PerfInput(const std::string& name) { return PerfDataDir() + "/" + name; }

inline int64_t FileBytes(const std::string& path) {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : int64_t(size);
}

}  // namespace moldrake::bench
