// behaviour_bench.cpp: time of one behaviour pass on a default field with small and large
// populations, and of the statistics of one output time.
#include <benchmark/benchmark.h>

#include "model/model.h"
#include "run/run.h"

namespace {

// A fresh replicate of the default settings with the given number of founders; no files.
void SetUpReplicate(int founders, unsigned seed) {
    SeedRandomGenerator(seed);
    gSetVizuraz = founders;
    for (int& on : gFileOut) on = 0;
    StartReplicate();
}

// One behaviour pass per iteration; the replicate is rebuilt (untimed) every 200 steps so the
// population stays near its founding size.
void BM_BehaviourPass(benchmark::State& state) {
    InitGlobals();
    ReadData();
    int founders = static_cast<int>(state.range(0));
    unsigned seed = 1;
    SetUpReplicate(founders, seed);
    long visited = 0;
    for (auto _ : state) {
        if (gMasterClockInt >= 200) {
            state.PauseTiming();
            KillVibbetList();
            KillResourceList();
            KillBlockList();
            SetUpReplicate(founders, ++seed);
            state.ResumeTiming();
        }
        visited += gNumberOfVizuraz;
        gMasterClockInt++;
        gMasterClock = gMasterClockInt * 0.01;
        VibbetAction();
    }
    state.counters["turns/s"] = benchmark::Counter(static_cast<double>(visited),
                                                   benchmark::Counter::kIsRate);
    KillVibbetList();
    KillResourceList();
    KillBlockList();
}
BENCHMARK(BM_BehaviourPass)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// TotalStats and FinalStats of one output time on a population of the given size.
void BM_OutputStatistics(benchmark::State& state) {
    InitGlobals();
    ReadData();
    SetUpReplicate(static_cast<int>(state.range(0)), 1);
    for (auto _ : state) {
        TotalStats();
        FinalStats();
        benchmark::DoNotOptimize(gIndex[kIndexSpeed]);
    }
    KillVibbetList();
    KillResourceList();
    KillBlockList();
}
BENCHMARK(BM_OutputStatistics)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
