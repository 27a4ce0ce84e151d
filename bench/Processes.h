// Whole processes timed from start to exit, for the benchmarks that set a program beside a peer
// program of its own.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace moldrake::bench {

// Runs the program in the working folder; its output goes to /dev/null. True when it exits with 0.
inline bool RunProcess(const std::vector<std::string>& args) {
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

// One run of the process per iteration; the first, untimed, also warms the file cache.
inline void BM_Process(benchmark::State& state, std::vector<std::string> args) {
    if (!RunProcess(args)) {
        state.SkipWithError(("failed: " + args[0]).c_str());
        return;
    }
    for (auto _ : state) {
        if (!RunProcess(args)) {
            state.SkipWithError(("failed: " + args[0]).c_str());
            return;
        }
    }
}

inline void RegisterProcess(const char* name, std::vector<std::string> args) {
    benchmark::RegisterBenchmark(name, BM_Process, std::move(args))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2.0);
}

}  // namespace moldrake::bench
