// What building the strips costs: one strip's constructor alone, and
// RebuildAll of the real main window (control list, pairing, BuildForm) on
// the in-process fake driver, with the events it posts with as many stereo channels, each with a
// switch, as a small card, a large one and the largest card file have.

#include "diag/Unit2.h"
#include "platform/Application.h"
#include "ui/Unit1.h"
#include "ui/VantorCtrlUnit.h"
#include "FakeCards.h"
#include "WindowBenchMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

// Argument: the number of stereo channels.
void BM_RebuildAll(benchmark::State& state)
{
    QTemporaryDir directory;  // the window's settings and log go here
    const QString previous = QDir::currentPath();
    QDir::setCurrent(directory.path());
    uniaud::InstallBackend(StereoFakeCard(static_cast<int>(state.range(0))));
    {
        auto form1 = std::make_unique<TForm1>();
        TForm2 form2;
        form1->SetDebugWindow(&form2);
        form1->show();
        // The events a build posts (layout, polish, paint) are part of its
        // cost, and left alone they pile up from one build to the next.
        for (auto _ : state) {
            form1->RebuildAll();
            QCoreApplication::processEvents();
        }
        const auto strips = static_cast<double>(form1->VantorControls().size());
        state.counters["strips"] = strips;
        state.counters["us/strip"] = benchmark::Counter(strips * static_cast<double>(state.iterations()) / 1e6,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        form1.reset();
    }
    uniaud::InstallBackend(nullptr);
    QDir::setCurrent(previous);
}

}  // namespace

BENCHMARK(BM_StripConstructor)->ArgNames({"stereo", "vertical"})->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildAll)->ArgName("channels")->Arg(9)->Arg(125)->Arg(196)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
