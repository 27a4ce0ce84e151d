// The model check of big.shp (65535 surfaces, 65535 vertices): every surface, pair, vertex and
// material-table entry, in one process (target under 50 ms); and the repairs of a clean model.
#include <benchmark/benchmark.h>

#include "bench/BenchInputs.h"
#include "check/ModelCheck.h"
#include "check/ModelFix.h"
#include "shp/ShpModel.h"

namespace moldrake::bench {
namespace {

bool LoadBig(ShpModel& model, benchmark::State& state) {
    Diagnostics diag;
    if (model.Load(PerfInput("big.shp"), diag)) return true;
    state.SkipWithError(("big.shp not loaded (MOLDRAKE_PERF_DATA, see scripts/bench): " + diag.Error).c_str());
    return false;
}

void BM_CheckModel(benchmark::State& state) {
    ShpModel model;
    if (!LoadBig(model, state)) return;
    size_t problems = 0;
    for (auto _ : state) {
        const std::vector<Problem> found = CheckModel(model, CheckContext{});
        problems = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["problems"] = double(problems);
    state.SetItemsProcessed(state.iterations() * int64_t(model.NumSurfaces));
}
BENCHMARK(BM_CheckModel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FixModel(benchmark::State& state) {
    ShpModel original;
    if (!LoadBig(original, state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        ShpModel model = original;
        state.ResumeTiming();
        const FixReport report = FixModel(model, CheckContext{});
        benchmark::DoNotOptimize(report.Actions.data());
    }
}
BENCHMARK(BM_FixModel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace moldrake::bench

BENCHMARK_MAIN();
