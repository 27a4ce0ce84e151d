// Times the 3d view on a model at the limits of the format: 60000 quads over 65535 vertices, with
// opaque, translucent and textured materials, drawn by the renderer in an offscreen context
// (no display needed):
//
//   ./bench/moldrake_bench --benchmark_filter=Scene
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "render/Offscreen.h"
#include "render/Renderer.h"
#include "resources/Builders.h"

namespace moldrake {
namespace {

// The renderer and the model it draws, in an offscreen context of the window's starting size.
struct SceneFixture {
    OffscreenContext Context;
    GameResources Resources;
    ShpModel Model;
    Renderer View;
};
SceneFixture* Scene = nullptr;

void SetLibrary(MatLibrary& library, const std::vector<MatMaterial>& records) {
    library.Records = records;
    library.NumRecords = uint16_t(records.size());
    library.FormatVersion = 2;
}

// A 256 x 256 grid of vertices (the last one left out: 65535) and 60000 of its cells as quads,
// every third one textured, every fifth one translucent.
ShpModel LargeModel() {
    ShpModel m;
    m.VertexStride = 3;
    const int side = 256;
    m.NumVertices = 65535;
    m.Vertices.reserve(size_t(m.NumVertices) * 3);
    for (int i = 0; i < m.NumVertices; ++i) {
        int gx = i % side, gy = i / side;
        m.Vertices.push_back(int16_t((gx - side / 2) * 60));
        m.Vertices.push_back(int16_t((gy - side / 2) * 60));
        m.Vertices.push_back(int16_t(300 * std::sin(gx * 0.1) * std::cos(gy * 0.1)));
    }
    const char* names[] = {"HULL", "GLASS", "PLATE"};
    for (uint8_t id = 0; id < 3; ++id) {
        ShpMaterialRef ref;
        std::string padded = PadMaterialName(names[id]);
        std::memcpy(ref.Name, padded.data(), 15);
        ref.ID = id;
        m.Materials.push_back(ref);
    }
    m.NumMaterials = 3;

    for (int cell = 0; cell < 60000; ++cell) {
        int gx = cell % (side - 1), gy = cell / (side - 1);
        ShpSurface s;
        s.Unknown = 0x4001;
        s.Material = uint8_t(cell % 5 == 0 ? 1 : (cell % 3 == 0 ? 2 : 0));
        s.Normal[2] = 16384;
        s.NumPoints = 4;
        s.Flags = s.Material == 2 ? kFlagsTextured : kFlagsPlain;
        int v = gy * side + gx;
        s.Indices = {uint16_t(v), uint16_t(v + 1), uint16_t(v + side + 1), uint16_t(v + side)};
        s.PointNormals.assign(12, 0);
        for (int k = 0; k < 4; ++k) s.PointNormals[size_t(k) * 3 + 2] = 16384;
        if (s.HasTextureCoords()) s.TextureCoords = {0, 0, 16384, 0, 16384, 16384, 0, 16384};
        m.Surfaces.push_back(std::move(s));
    }
    m.NumSurfaces = uint16_t(m.Surfaces.size());
    m.Header.BoundingBoxMin[0] = m.Header.BoundingBoxMin[1] = -128 * 60;
    m.Header.BoundingBoxMax[0] = m.Header.BoundingBoxMax[1] = 127 * 60;
    m.Header.BoundingBoxMin[2] = -300;
    m.Header.BoundingBoxMax[2] = 300;
    return m;
}

void BM_ScenePrepare(benchmark::State& state) {
    for (auto _ : state) {
        Scene->View.Prepare(Scene->Model, Scene->Resources, true);
        glFinish();
    }
    state.counters["surfaces"] = Scene->Model.NumSurfaces;
}
BENCHMARK(BM_ScenePrepare)->Unit(benchmark::kMillisecond);

// Argument: 1 textured, 0 plain, 2 wireframe.
void BM_SceneDraw(benchmark::State& state) {
    ViewParams view;
    view.Textured = state.range(0) == 1;
    view.WireFrame = state.range(0) == 2;
    Scene->View.Prepare(Scene->Model, Scene->Resources, true);
    for (auto _ : state) {
        Scene->View.Draw(Scene->Model, view);
        glFinish();
    }
}
BENCHMARK(BM_SceneDraw)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace moldrake

int main(int argc, char** argv) {
    using namespace moldrake;
    benchmark::Initialize(&argc, argv);

    // The texture is a loose file in a scratch working directory.
    char tmpl[] = "/tmp/moldrake-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    std::filesystem::current_path(tmpl);
    Bytes pixels(64 * 64);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i % 5);
    Bytes spr = BuildSpr(64, 64, pixels);
    std::ofstream("PLATE.SPR", std::ios::binary).write(reinterpret_cast<const char*>(spr.data()), std::streamsize(spr.size()));

    SceneFixture fixture;
    Scene = &fixture;
    std::string error;
    if (!fixture.Context.Create(800, 600, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    GameResources& r = fixture.Resources;
    std::vector<uint8_t> colours;
    for (int i = 0; i < 256; ++i) colours.insert(colours.end(), {uint8_t(i % 64), uint8_t((i * 7) % 64), uint8_t((i * 13) % 64)});
    r.GamePalette.Parse(BuildPalette(colours));
    MatMaterial glass = MakeMatMaterial("GLASS", 20);
    glass.Transparency = 32;
    SetLibrary(r.DowntownLibrary, {MakeMatMaterial("HULL", 10), glass});
    SetLibrary(r.MothsLibrary, {MakeMatMaterial("PLATE", 30, "PLATE.SPR")});
    fixture.Model = LargeModel();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::filesystem::current_path("/");
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    return 0;
}
