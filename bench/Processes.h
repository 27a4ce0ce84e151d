// Whole processes timed from start to exit, for the benchmarks that set a program beside a peer
// program of its own.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

extern char** environ;

namespace moldrake::bench {

// Runs the program in the working folder; its output goes to /dev/null. True when it exits with 0.
// `peakKb`, when given, receives the process's peak resident memory in KiB.
inline bool RunProcess(const std::vector<std::string>& args, long* peakKb = nullptr) {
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
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    if (peakKb) *peakKb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One run of the process per iteration; the first, untimed, also warms the file cache. The
// counter peak_mb is the largest peak resident memory of the runs, in MB.
inline void BM_Process(benchmark::State& state, std::vector<std::string> args) {
    long peakKb = 0, runPeakKb = 0;
    if (!RunProcess(args, &runPeakKb)) {
        state.SkipWithError(("failed: " + args[0]).c_str());
        return;
    }
    peakKb = runPeakKb;
    for (auto _ : state) {
        if (!RunProcess(args, &runPeakKb)) {
            state.SkipWithError(("failed: " + args[0]).c_str());
            return;
        }
        peakKb = std::max(peakKb, runPeakKb);
    }
    state.counters["peak_mb"] = double(peakKb) / 1024.0;
}

inline void RegisterProcess(const char* name, std::vector<std::string> args) {
    benchmark::RegisterBenchmark(name, BM_Process, std::move(args))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2.0);
}

}  // namespace moldrake::bench
