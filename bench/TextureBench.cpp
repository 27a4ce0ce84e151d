// A 1024 x 1024 photo-like picture made into a texture in the demo palette: `moldrake-cli spr
// from-image` as a whole process beside ImageMagick's `convert IN -dither FloydSteinberg -remap
// PALETTE.png OUT`, and the remap alone in this process (reading and writing left out).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/Processes.h"
#include "bench/TexturePictures.h"
#include "common/FileUtil.h"
#include "demo/DemoData.h"
#include "pictures/Png.h"
#include "pictures/Remap.h"
#include "resources/GameResources.h"

namespace moldrake::bench {
namespace {

constexpr int kSide = 1024;

std::string ScratchDir;
Palette GamePalette;
RgbaImage Picture;

void BM_Remap(benchmark::State& state, Dither dither) {
    for (auto _ : state) {
        PaletteMatcher matcher(GamePalette);  // a conversion starts from an empty cache
        IndexedImage image = RemapToPalette(Picture, matcher, dither);
        benchmark::DoNotOptimize(image.Pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}

// The demo palette, the picture as a PNG, and the palette as a PAL file and as a PNG of one row.
bool MakeInputs() {
    Diagnostics diag;
    if (!WriteDemoData(ScratchDir + "/demo", diag)) return false;
    GameResources res;
    res.OpenArchives(ScratchDir + "/demo/HardWar.RES", ScratchDir + "/demo/HardUp.RES", diag);
    res.LoadLibraries();
    GamePalette = res.GamePalette;
    if (GamePalette.NumColours == 0) return false;
    Picture = Landscape(kSide);
    std::vector<uint8_t> row;
    for (size_t i = 0; i < size_t(GamePalette.NumColours) * 3; ++i) row.push_back(uint8_t(GamePalette.Colours[i] << 2));
    return WritePng(ScratchDir + "/picture.png", Picture.Rgba, kSide, kSide, 4, diag) &&
           WritePng(ScratchDir + "/palette.png", row, GamePalette.NumColours, 1, 3, diag) &&
           WriteFileAtomic(ScratchDir + "/palette.pal", GamePalette.Encode(), diag);
}

}  // namespace
}  // namespace moldrake::bench

int main(int argc, char** argv) {
    using namespace moldrake;
    using namespace moldrake::bench;
    benchmark::Initialize(&argc, argv);
    char tmpl[] = "/tmp/moldrake-bench-texture-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    ScratchDir = tmpl;
    if (!MakeInputs()) {
        std::fprintf(stderr, "moldrake_bench_texture: the inputs could not be made in %s\n", tmpl);
        return 1;
    }
    const std::string picture = ScratchDir + "/picture.png";
    benchmark::RegisterBenchmark("BM_Remap/fs", BM_Remap, Dither::FloydSteinberg)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Remap/none", BM_Remap, Dither::None)->Unit(benchmark::kMillisecond);
    RegisterProcess("BM_Process/cli_from_image", {MOLDRAKE_CLI, "spr", "from-image", picture, ScratchDir + "/out.spr",
                                                  "--palette", ScratchDir + "/palette.pal"});
    RegisterProcess("BM_Process/convert_remap", {"/usr/bin/convert", picture, "-dither", "FloydSteinberg", "-remap",
                                                 ScratchDir + "/palette.png", ScratchDir + "/out.png"});
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(ScratchDir, ec);
    return 0;
}
