// Whole processes, timed from start to exit: `moldrake-cli from-obj big.obj` beside processes
// that only load big.obj with tinyobjloader or assimp, `moldrake-cli res add` of one entry to a
// 50 MB archive beside `cp` of that archive, and Moldrake's start up to its first
// frame (in the demo data set; with big.shp given on the command line) beside a bare GL window's.
// Moldrake exits after its first frame when MOLDRAKE_EXIT_AFTER_FIRST_FRAME=1. The window
// processes need an X display (scripts/bench runs this under xvfb-run).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchInputs.h"

extern char** environ;

namespace moldrake::bench {
namespace {

std::string ScratchDir;  // working folder of the processes: the demo data set and the outputs

// Runs the program in ScratchDir; its output goes to /dev/null. True when it exits with 0.
bool Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_Process(benchmark::State& state, std::vector<std::string> args) {
    if (!Run(args)) {  // also warms the file cache
        state.SkipWithError(("failed: " + args[0]).c_str());
        return;
    }
    for (auto _ : state) {
        if (!Run(args)) {
            state.SkipWithError(("failed: " + args[0]).c_str());
            return;
        }
    }
}

std::string Input(const char* name) { return std::filesystem::absolute(PerfInput(name)).string(); }

void Register() {
    const std::string obj = Input("big.obj"), shp = Input("big.shp");
    auto add = [](const char* name, std::vector<std::string> args) {
        benchmark::RegisterBenchmark(name, BM_Process, std::move(args))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2.0);
    };
    add("BM_Process/cli_from_obj", {MOLDRAKE_CLI, "from-obj", obj, ScratchDir + "/out.shp"});
    add("BM_Process/peer_tinyobj", {MOLDRAKE_PEER_TINYOBJ, obj});
    add("BM_Process/peer_assimp", {MOLDRAKE_PEER_ASSIMP, obj});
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
    if (!Run({MOLDRAKE_CLI, "demo", ScratchDir})) {
        std::fprintf(stderr, "moldrake-cli demo failed\n");
        return 1;
    }
    setenv("MOLDRAKE_EXIT_AFTER_FIRST_FRAME", "1", 1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::current_path("/");
    std::error_code ec;
    std::filesystem::remove_all(ScratchDir, ec);
    return 0;
}
