// One read-back pass of the real main window over 32 stereo channels on the
// in-process fake driver: the window's strips, not stand-ins. Reports the
// driver calls and heap allocations per pass; an idle pass makes the reads
// alone and allocates nothing, with or without switches.

#include "AllocationCounter.h"
#include "CountingBackend.h"
#include "diag/Unit2.h"
#include "platform/Application.h"
#include "settings/FileAccess.h"
#include "settings/SettingsStore.h"
#include "ui/Unit1.h"
#include "FakeCards.h"
#include "WindowBenchMain.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int Channels = 32;

// Argument 0: channels with switches (1) or without (0).
void BM_WindowReadBackPass(benchmark::State& state)
{
    QTemporaryDir directory;  // the window's settings and log go here
    const QString previous = QDir::currentPath();
    QDir::setCurrent(directory.path());

    auto counting = std::make_unique<CountingBackend>(StereoFakeCard(Channels, state.range(0) != 0 ? 1 : 0));
    CountingBackend* calls = counting.get();
    uniaud::InstallBackend(std::move(counting));
    {
        // The debug window outlives the main window, which logs its end to it.
        SettingsStore settings(SettingsFileName, FileAccess::Disk());
        auto form1 = std::make_unique<TForm1>(settings);
        TForm2 form2(settings);
        form1->SetDebugWindow(&form2);
        form1->show();
        form1->RefreshControls();  // settle before measuring

        const long long callsBefore = calls->calls;
        long long allocations = 0;
        for (auto _ : state) {
            const long long before = AllocationCount();
            form1->RefreshControls();
            allocations += AllocationCount() - before;
        }
        using benchmark::Counter;
        state.counters["strips"] = static_cast<double>(form1->Panel().Strips().size());
        state.counters["calls/pass"] = Counter(static_cast<double>(calls->calls - callsBefore), Counter::kAvgIterations);
        state.counters["allocs/pass"] = Counter(static_cast<double>(allocations), Counter::kAvgIterations);
        form1.reset();
    }
    uniaud::InstallBackend(nullptr);
    QDir::setCurrent(previous);
}

}  // namespace

BENCHMARK(BM_WindowReadBackPass)->ArgName("switches")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
