// The 3d view on big.shp (65535 surfaces over 65535 vertices, 8 materials: four textured, one of
// them translucent), each figure beside a bare display list in the same canvas: every surface as
// one triangle fan of 16-bit normals and vertices, compiled into one list and drawn with the
// view's camera, lights and culling. That is the least a display-list viewer can do here.
// Drawn by the renderer in an offscreen context of 800 x 600 (no display needed).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "bench/BareList.h"
#include "bench/BenchInputs.h"
#include "common/Allocator.h"
#include "demo/GameFileBytes.h"
#include "render/Offscreen.h"
#include "render/Renderer.h"
#include "scene/Picking.h"

namespace moldrake::bench {
namespace {

// The renderer and the model it draws, in an offscreen context of the view's starting size.
struct SceneFixture {
    OffscreenContext Context;
    GameResources Resources;
    ShpModel Model;  // big.shp
    ShpModel Mid;    // mid.shp: 10000 surfaces, where what a preparation does once per model shows
    Renderer View;
};
SceneFixture* Scene = nullptr;

constexpr int kStartZoom = 300;   // the view's starting camera: 59535 units away
constexpr int kCloseZoom = 1958;  // 1505 units away: the model covers about a fifth of the view

ViewParams StartingView(int zoom) {
    ViewParams view;
    view.Zoom = zoom;
    return view;
}

// ---- the bare list ----

BareMesh FlattenModel(const ShpModel& m) {
    BareMesh mesh;
    for (const ShpSurface& s : m.Surfaces) {
        for (size_t k = 0; k < s.NumPoints && k < s.Indices.size(); ++k) {
            if (s.Indices[k] >= m.NumVertices || 3 * k + 2 >= s.PointNormals.size()) continue;
            const int16_t* v = m.Vertex(s.Indices[k]);
            mesh.Positions.insert(mesh.Positions.end(), v, v + 3);
            mesh.Normals.insert(mesh.Normals.end(), &s.PointNormals[3 * k], &s.PointNormals[3 * k] + 3);
        }
        mesh.FaceStart.push_back(uint32_t(mesh.Positions.size() / 3));
    }
    mesh.LightY = 1.75f * float(m.Header.BoundingBoxMax[1]);
    return mesh;
}

BareMesh TheMesh, MidMesh;
GLuint BareList = 0, MidBareList = 0;

void DrawBare(int zoom) {
    const ViewParams view = StartingView(zoom);
    DrawBareFrame(BareList, TheMesh.LightY, view.Width, view.Height, view.CameraDistance());
}

// Argument: 0 big.shp's mesh, 1 mid.shp's.
void BM_BareCompile(benchmark::State& state) {
    const bool mid = state.range(0) == 1;
    for (auto _ : state) {
        CompileBareList(mid ? MidMesh : TheMesh, mid ? MidBareList : BareList);
        glFinish();
    }
}
BENCHMARK(BM_BareCompile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Argument: the zoom slider's value.
void BM_BareFrame(benchmark::State& state) {
    if (BareList == 0) CompileBareList(TheMesh, BareList);
    for (auto _ : state) DrawBare(int(state.range(0)));
}
BENCHMARK(BM_BareFrame)->Arg(kStartZoom)->Arg(kCloseZoom)->Unit(benchmark::kMillisecond);

// ---- the view ----

// The rebuild after "&Load SHP": tables, textures and the list the first (textured) frame needs.
// Argument: 0 big.shp, 1 mid.shp.
void BM_ScenePrepare(benchmark::State& state) {
    const ShpModel& model = state.range(0) == 1 ? Scene->Mid : Scene->Model;
    for (auto _ : state) {
        Scene->View.Prepare(model, Scene->Resources, true);
        Scene->View.EnsureList(true);
        glFinish();
    }
    state.counters["surfaces"] = model.NumSurfaces;
}
BENCHMARK(BM_ScenePrepare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arguments: mode (1 textured, 0 plain, 2 wireframe) and the zoom slider's value.
void BM_SceneDraw(benchmark::State& state) {
    ViewParams view = StartingView(int(state.range(1)));
    view.Textured = state.range(0) == 1;
    view.WireFrame = state.range(0) == 2;
    Scene->View.Prepare(Scene->Model, Scene->Resources, true);
    Scene->View.Draw(Scene->Model, view);  // builds what the first frame needs
    glFinish();
    for (auto _ : state) {
        Scene->View.Draw(Scene->Model, view);
        glFinish();
    }
    if (view.WireFrame) state.counters["lines"] = double(Scene->View.Wire.LinesDrawn());
}
BENCHMARK(BM_SceneDraw)
    ->Args({1, kStartZoom})
    ->Args({0, kStartZoom})
    ->Args({2, kStartZoom})
    ->Args({1, kCloseZoom})
    ->Args({0, kCloseZoom})
    ->Args({2, kCloseZoom})
    ->Unit(benchmark::kMillisecond);

// The wireframe's lines, made when a frame first needs them after "&Load SHP".
void BM_WireFrameBuild(benchmark::State& state) {
    Scene->View.Prepare(Scene->Model, Scene->Resources, true);
    for (auto _ : state) Scene->View.Wire.Build(Scene->View.Lists, true);
}
BENCHMARK(BM_WireFrameBuild)->Unit(benchmark::kMillisecond);

// ---- picking ----

// One click: the surface under the view's middle pixel, which shows the model at both cameras,
// with the picker the view keeps. Argument: the zoom slider's value.
void BM_Pick(benchmark::State& state) {
    const ViewParams view = StartingView(int(state.range(0)));
    const SurfacePicker picker(Scene->Model, Scene->Resources, view.ZFighting);
    SurfaceHit hit;
    for (auto _ : state) {
        hit = picker.Pick(view, view.Width / 2, view.Height / 2);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["surface"] = hit.Surface;
}
BENCHMARK(BM_Pick)->Arg(kStartZoom)->Arg(kCloseZoom)->Unit(benchmark::kMicrosecond);

// Making the picker, as after "&Load SHP" (once per model, then at each rebuild of the lists).
void BM_PickerBuild(benchmark::State& state) {
    for (auto _ : state) {
        SurfacePicker picker(Scene->Model, Scene->Resources, true);
        benchmark::DoNotOptimize(picker);
    }
}
BENCHMARK(BM_PickerBuild)->Unit(benchmark::kMillisecond);

// ---- set-up ----

void SetLibrary(MatLibrary& library, const std::vector<MatMaterial>& records) {
    library.Records = records;
    library.NumRecords = uint16_t(records.size());
    library.FormatVersion = 2;
}

void WriteFile(const std::string& name, const Bytes& bytes) {
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// big.shp's eight materials: HULL, GLASS, PANEL and WINDOW textured (loose SPR files in the
// working folder), GLASS half transparent.
void SetUpResources(GameResources& r) {
    std::vector<uint8_t> colours;
    for (int i = 0; i < 256; ++i) colours.insert(colours.end(), {uint8_t(i % 64), uint8_t((i * 7) % 64), uint8_t((i * 13) % 64)});
    Diagnostics unused;
    r.GamePalette.Parse(BuildPalette(colours), unused);
    std::vector<MatMaterial> downtown, moths;
    const char* textured[] = {"HULL", "GLASS", "PANEL", "WINDOW"};
    const char* plain[] = {"DARK-STEEL", "ENGINE-GLOW", "RUST", "TRIM"};
    for (int i = 0; i < 4; ++i) {
        const std::string spr = std::string(textured[i]).substr(0, 8) + ".SPR";
        Bytes pixels(64 * 64);
        for (size_t p = 0; p < pixels.size(); ++p) pixels[p] = uint8_t((p * (i + 3) + p / 64) % 251);
        WriteFile(spr, BuildSpr(64, 64, pixels));
        MatMaterial m = MakeMatMaterial(textured[i], uint8_t(40 + i), spr);
        if (i == 1) m.Transparency = 32;
        moths.push_back(m);
        downtown.push_back(MakeMatMaterial(plain[i], uint8_t(80 + 20 * i)));
    }
    SetLibrary(r.DowntownLibrary, downtown);
    SetLibrary(r.MothsLibrary, moths);
}

}  // namespace
}  // namespace moldrake::bench

int main(int argc, char** argv) {
    using namespace moldrake;
    using namespace moldrake::bench;
    TuneAllocator();
    benchmark::Initialize(&argc, argv);
    const std::string shp = std::filesystem::absolute(PerfInput("big.shp")).string();
    const std::string midShp = std::filesystem::absolute(PerfInput("mid.shp")).string();

    char tmpl[] = "/tmp/moldrake-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    std::filesystem::current_path(tmpl);

    SceneFixture fixture;
    Scene = &fixture;
    Diagnostics made;
    if (!fixture.Context.Create(800, 600, made)) {
        std::fprintf(stderr, "%s\n", made.Error.c_str());
        return 1;
    }
    SetUpResources(fixture.Resources);
    // Loaded as "&Load SHP" loads it: the file read whole, parsed, its buffer freed.
    if (!fixture.Model.Load(shp)) {
        std::fprintf(stderr, "cannot load %s: %s (run scripts/bench)\n", shp.c_str(), fixture.Model.ShpLoadError.c_str());
        return 1;
    }
    if (!fixture.Mid.Load(midShp)) {
        std::fprintf(stderr, "cannot load %s: %s (run scripts/bench)\n", midShp.c_str(), fixture.Mid.ShpLoadError.c_str());
        return 1;
    }
    TheMesh = FlattenModel(fixture.Model);
    MidMesh = FlattenModel(fixture.Mid);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::filesystem::current_path("/");
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    return 0;
}
