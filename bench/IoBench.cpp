// The readers on big inputs, each beside its peer in the same process: the standard OBJ read and its
// conversion against tinyobjloader's LoadObj and assimp's ReadFile, the SHP load from bytes and
// from a file beside a bare read of the file. Inputs: bench/BenchInputs.h (scripts/bench makes them).
//
//   MOLDRAKE_PERF_DATA=build/perf ./build/bench/moldrake_bench_io
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchInputs.h"
#include "common/Allocator.h"
#include "common/FileUtil.h"
#include "obj/ObjInterchange.h"
#include "obj/ObjModel.h"
#include "obj/ObjStandardReader.h"
#include "shp/ShpModel.h"

namespace moldrake::bench {
namespace {

// Reports throughput as the input file's size times the finished iteration count; FileBytes gives
// 0 when the size cannot be read, so the rate then shows as zero instead of failing the run.
void SetBytes(benchmark::State& state, const std::string& path) {
    state.SetBytesProcessed(state.iterations() * FileBytes(path));
}

// Times the standard OBJ read alone, with a fresh ObjModel and Diagnostics each iteration so every
// pass starts from empty; the first failed read skips the benchmark and leaves the loop.
void BM_ObjRead(benchmark::State& state, const char* name) {
    const std::string path = PerfInput(name);
    for (auto _ : state) {
        ObjModel obj;
        Diagnostics diag;
        if (!ReadStandardObjFile(obj, path, diag)) {
            state.SkipWithError(diag.Error.c_str());
            return;
        }
        // Keeps the read's result observable so the compiler cannot drop the work.
        benchmark::DoNotOptimize(obj.Positions.data());
    }
    // Called after the loop because state.iterations() is only final once the loop has ended.
    SetBytes(state, path);
}

// Reads the OBJ once, untimed, so the loop measures only ImportObj's conversion of the same parsed
// model into a fresh ShpModel.
void BM_ObjConvert(benchmark::State& state, const char* name) {
    const std::string path = PerfInput(name);
    ObjModel obj;
    Diagnostics reading;
    if (!ReadStandardObjFile(obj, path, reading)) {
        state.SkipWithError("cannot read the OBJ input (run scripts/bench)");
        return;
    }
    for (auto _ : state) {
        ShpModel model;
        Diagnostics diag;
        // Passes the same scale argument as BM_ObjReadConvert, so this figure and the combined one
        // time the same conversion.
        if (!ImportObj(model, obj, 100.0f, diag)) {
            state.SkipWithError(diag.Error.c_str());
            return;
        }
        benchmark::DoNotOptimize(model.Surfaces.data());
    }
}

// The "Load Obj" work without temp.obj: read and convert.
void BM_ObjReadConvert(benchmark::State& state, const char* name) {
    const std::string path = PerfInput(name);
    for (auto _ : state) {
        ObjModel obj;
        ShpModel model;
        Diagnostics diag;
        // Short-circuits: a failed read skips the conversion, and one message covers either
        // failure.
        if (!ReadStandardObjFile(obj, path, diag) || !ImportObj(model, obj, 100.0f, diag)) {
            state.SkipWithError("cannot read or convert the OBJ input");
            return;
        }
        benchmark::DoNotOptimize(model.Surfaces.data());
    }
    SetBytes(state, path);
}

// tinyobjloader's peer read, with the data folder as the base for material files and false for its
// triangulate flag, so faces are kept as written.
void BM_TinyObjLoad(benchmark::State& state, const char* name) {
    const std::string path = PerfInput(name);
    const std::string dir = PerfDataDir();
    for (auto _ : state) {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warn, err;
        if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, path.c_str(), dir.c_str(), false)) {
            state.SkipWithError(err.c_str());
            return;
        }
        benchmark::DoNotOptimize(attrib.vertices.data());
    }
    SetBytes(state, path);
}

// One importer serves every iteration, with no post-processing flags; FreeScene inside the loop
// releases each scene, so freeing is part of the timed work.
void BM_AssimpLoad(benchmark::State& state, const char* name) {
    const std::string path = PerfInput(name);
    Assimp::Importer importer;
    for (auto _ : state) {
        const aiScene* scene = importer.ReadFile(path, 0);
        if (!scene) {
            state.SkipWithError(importer.GetErrorString());
            return;
        }
        benchmark::DoNotOptimize(scene);
        importer.FreeScene();
    }
    SetBytes(state, path);
}

// The floor of any reader: the file read whole into one fresh buffer (not zero-filled).
void BM_RawRead(benchmark::State& state, const char* name) {
    const std::string path = PerfInput(name);
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) {
            state.SkipWithError("cannot open the input (run scripts/bench)");
            return;
        }
        // The size comes from seeking to the end and back, then one fread fills the whole buffer.
        std::fseek(file, 0, SEEK_END);
        const long size = std::ftell(file);
        std::rewind(file);
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[size_t(size) + 1]);
        const size_t got = std::fread(bytes.get(), 1, size_t(size), file);
        std::fclose(file);
        // Any shorter read than the measured size counts as a failure.
        if (got != size_t(size)) {
            state.SkipWithError("short read");
            return;
        }
        benchmark::DoNotOptimize(bytes.get());
    }
    SetBytes(state, path);
}

// From bytes already in memory, or (fromFile) as "&Load SHP" loads: the file read whole first.
void BM_ShpLoad(benchmark::State& state, const char* name, bool fromFile) {
    // With fromFile false the bytes are read once before the loop, so only parsing is timed; with
    // fromFile true, Load reads the file itself on each iteration, and the gap between the two is
    // the file read's cost.
    const std::string path = PerfInput(name);
    Bytes bytes;
    if (!fromFile && !ReadWholeFile(path, bytes)) {
        state.SkipWithError("cannot read the SHP input (run scripts/bench)");
        return;
    }
    for (auto _ : state) {
        ShpModel model;
        // Both load paths report their failure through ShpLoadError.
        if (!(fromFile ? model.Load(path) : model.LoadFromBytes(bytes))) {
            state.SkipWithError(model.ShpLoadError.c_str());
            return;
        }
        benchmark::DoNotOptimize(model.Surfaces.data());
    }
    SetBytes(state, path);
}

// Loads once untimed; each iteration serializes the whole model into a new byte buffer, and no
// byte rate is set.
void BM_ShpSave(benchmark::State& state, const char* name) {
    ShpModel model;
    if (!model.Load(PerfInput(name))) {
        state.SkipWithError(model.ShpLoadError.c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(model.SaveToBytes().data());
}

// Reads through ObjFile's own Read, not ReadStandardObjFile; each iteration writes the whole model
// as text with a fresh ObjFile.
void BM_ObjWriteText(benchmark::State& state, const char* name) {
    ObjModel obj;
    Diagnostics reading;
    if (!ObjFile().Read(obj, PerfInput(name), reading)) {
        state.SkipWithError("cannot read the OBJ input (run scripts/bench)");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(ObjFile().WriteText(obj).data());
}

// BENCHMARK_CAPTURE appends the file name (and the load mode) as bound arguments; the second
// argument names the run, as in BM_ShpLoad/file_mid.
BENCHMARK_CAPTURE(BM_ObjRead, big, "big.obj")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ObjConvert, big, "big.obj")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ObjReadConvert, big, "big.obj")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TinyObjLoad, big, "big.obj")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AssimpLoad, big, "big.obj")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShpLoad, bytes_big, "big.shp", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShpLoad, file_big, "big.shp", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShpLoad, file_mid, "mid.shp", true)->Unit(benchmark::kMillisecond);
// The same files as the SHP loads above, so each load can be set against a bare read of its input.
BENCHMARK_CAPTURE(BM_RawRead, big_shp, "big.shp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawRead, mid_shp, "mid.shp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShpSave, big, "big.shp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ObjWriteText, big, "big.obj")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace moldrake::bench

// Its own main instead of BENCHMARK_MAIN, so TuneAllocator runs before any benchmark allocates.
int main(int argc, char** argv) {
    moldrake::TuneAllocator();
    benchmark::Initialize(&argc, argv);
    // Unknown command-line arguments end the program with 1 before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
