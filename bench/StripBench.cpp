// What one channel strip's constructor costs, mono or stereo, in both
// orientations (card_scale_bench measures whole builds).

#include "WindowBenchMain.h"
#include "ui/VantorCtrlUnit.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Arguments: stereo (0/1), stacked vertically (0/1).
void BM_StripConstructor(benchmark::State& state)
{
    QWidget panel;
    const bool stereo = state.range(0) != 0;
    const bool vertical = state.range(1) != 0;
    for (auto _ : state) {
        auto strip = std::make_unique<TVantorControl>(&panel, stereo, vertical);
        benchmark::DoNotOptimize(strip.get());
    }
}

}  // namespace

BENCHMARK(BM_StripConstructor)->ArgNames({"stereo", "vertical"})->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
