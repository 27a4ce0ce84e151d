// Whole processes, timed from start to exit: `moldrake-cli from-obj big.obj` beside processes
// that only load big.obj with tinyobjloader or assimp, `moldrake-cli res add` of one entry to a
// 50 MB archive beside `cp` of that archive, Moldrake's start up to its first frame (in the demo
// data set; with big.shp given on the command line) beside a bare GL window's, and
// `moldrake-cli gallery` of 100 models (the demo set's four, copied; it needs the viewer that
// ./scripts/install-viewer installs).
// Moldrake exits after its first frame when MOLDRAKE_EXIT_AFTER_FIRST_FRAME=1. The window
// processes need an X display (scripts/bench runs this under xvfb-run).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchInputs.h"
#include "bench/Processes.h"

namespace moldrake::bench {
namespace {

std::string ScratchDir;  // working folder of the processes: the demo data set and the outputs

std::string Input(const char* name) { return std::filesystem::absolute(PerfInput(name)).string(); }

void Register() {
    const std::string obj = Input("big.obj"), shp = Input("big.shp");
    const auto add = RegisterProcess;
    add("BM_Process/cli_from_obj", {MOLDRAKE_CLI, "from-obj", obj, ScratchDir + "/out.shp"});
    add("BM_Process/peer_tinyobj", {MOLDRAKE_PEER_TINYOBJ, obj});
    add("BM_Process/peer_assimp", {MOLDRAKE_PEER_ASSIMP, obj});
    add("BM_Process/cli_gallery_100", {MOLDRAKE_CLI, "gallery", ScratchDir + "/hundred", ScratchDir + "/gallery"});
    // One entry added to a 50 MB archive (written as a copy, read back, renamed into place) beside
    // a plain copy of the archive.
    const std::string archive = Input("big.res"), entry = Input("new.spr");
    add("BM_Process/cli_res_add_50mb", {MOLDRAKE_CLI, "res", "add", archive, entry, "-o", ScratchDir + "/added.res"});
    add("BM_Process/cp_50mb", {"/bin/cp", archive, ScratchDir + "/copied.res"});
    if (std::getenv("DISPLAY")) {
        add("BM_Process/moldrake_start_demo", {MOLDRAKE_APP});
        add("BM_Process/bare_start", {MOLDRAKE_BARE_START});
        add("BM_Process/moldrake_start_big_shp", {MOLDRAKE_APP, shp});
        add("BM_Process/bare_start_big_obj", {MOLDRAKE_BARE_START, "--model", obj});
    }
}

}  // namespace
}  // namespace moldrake::bench

int main(int argc, char** argv) {
    using namespace moldrake::bench;
    benchmark::Initialize(&argc, argv);
    char tmpl[] = "/tmp/moldrake-bench-process-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    ScratchDir = tmpl;
    Register();
    std::filesystem::current_path(ScratchDir);
    if (!RunProcess({MOLDRAKE_CLI, "demo", ScratchDir})) {
        std::fprintf(stderr, "moldrake-cli demo failed\n");
        return 1;
    }
    std::filesystem::create_directory(ScratchDir + "/hundred");
    for (int copy = 0; copy < 25; ++copy)
        for (const char* model : {"DEMOCUBE", "DEMOPOD", "DEMOSHIP", "DEMOTOWER"})
            std::filesystem::copy_file(ScratchDir + "/" + model + ".SHP",
                                       ScratchDir + "/hundred/" + model + std::to_string(copy) + ".SHP");
    setenv("MOLDRAKE_EXIT_AFTER_FIRST_FRAME", "1", 1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::current_path("/");
    std::error_code ec;
    std::filesystem::remove_all(ScratchDir, ec);
    return 0;
}
