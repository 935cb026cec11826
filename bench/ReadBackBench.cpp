// One read-back pass over every strip of a card, on the in-process fake
// driver and on the virtual card through ALSA. Reports the driver calls and
// heap allocations per pass: an idle pass makes three reads per stereo strip
// with switch and allocates nothing.

#include "AllocationCounter.h"
#include "CountingBackend.h"
#include "FakeStrip.h"
#include "RecordingHost.h"
#include "engine/ChannelPairing.h"
#include "engine/ControlDiscovery.h"
#include "engine/ReadBack.h"
#include "FakeCards.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t Card = 0;
constexpr int FakeChannels = 32;

using Strips = std::vector<std::unique_ptr<FakeStrip>>;

// Installs a backend for the benchmark's lifetime, counting its calls.
class InstalledBackend {
public:
    explicit InstalledBackend(std::unique_ptr<uniaud::Backend> backend)
    {
        auto counting = std::make_unique<CountingBackend>(std::move(backend));
        counting_ = counting.get();
        previous_ = uniaud::InstallBackend(std::move(counting));
    }
    ~InstalledBackend() { uniaud::InstallBackend(std::move(previous_)); }
    InstalledBackend(const InstalledBackend&) = delete;
    InstalledBackend& operator=(const InstalledBackend&) = delete;

    CountingBackend& Counting() const { return *counting_; }

private:
    CountingBackend* counting_;
    std::unique_ptr<uniaud::Backend> previous_;
};

// The strips the main window would build for the card's channels.
Strips BuildStrips(MixerHost& host)
{
    MixerControlList controls;
    BuildControlsList(Card, uniaud_mixer_get_ctls_number(Card), controls, host);
    VolumeControlList channels;
    BuildVolumeControlsList(controls, channels);
    Strips strips;
    for (const VolumeControl& v : channels) {
        const bool stereo = v.Channels == 2;
        auto strip = std::make_unique<FakeStrip>(
            host, FakeStrip::Setup{.volId = v.VolumeId, .swId = v.SwitchId, .hasSwitch = v.HasSwitch,
                                   .stereo = stereo, .min = v.VolumeMin, .max = v.VolumeMax});
        strip->SetLeftPos(v.VolumeValue[0]);
        strip->SetRightPos(v.VolumeValue[1]);
        strip->SetActive(!v.HasSwitch || v.SwitchState[0]);
        strips.push_back(std::move(strip));
    }
    return strips;
}

// Passes the driver is expected to fail in, with the texts of the reports
// dropped after each pass.
enum class Reports { NotExpected, Dropped };

void RunPasses(benchmark::State& state, CountingBackend& counting, const Strips& strips, RecordingHost& host,
               uniaud::FakeBackend* fake, Reports reports = Reports::NotExpected)
{
    const bool masterMode = state.range(0) != 0;
    for (const auto& strip : strips)
        RefreshStrip(*strip, masterMode, Card, host);  // settle before measuring
    if (fake)
        fake->calls.clear();

    const long long callsBefore = counting.calls;
    const std::size_t questionsBefore = host.questions.size();
    long long passAllocations = 0;  // counted around the passes alone, not the benchmark's own work
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const long long allocationsBefore = AllocationCount();
        for (const auto& strip : strips)
            RefreshStrip(*strip, masterMode, Card, host);
        passAllocations += AllocationCount() - allocationsBefore;
        if (fake)
            fake->calls.clear();  // keeps its capacity: the record does not allocate again
        if (reports == Reports::Dropped) {
            host.log.clear();
            host.questions.clear();
        }
    }
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;

    using benchmark::Counter;
    state.counters["strips"] = static_cast<double>(strips.size());
    state.counters["calls/pass"] = Counter(static_cast<double>(counting.calls - callsBefore), Counter::kAvgIterations);
    state.counters["allocs/pass"] = Counter(static_cast<double>(passAllocations), Counter::kAvgIterations);
    state.counters["us/pass"] = Counter(elapsed.count(), Counter::kAvgIterations);
    if (reports == Reports::NotExpected && host.questions.size() != questionsBefore)
        state.SkipWithError(("the driver reported an error: " + host.questions.back()).c_str());
}

// The fake card; with a failing channel, the first channel's volume is
// unreadable: each pass logs and asks twice (both channels), which shows
// what the texts cost.
void RunOnFakeCard(benchmark::State& state, bool failingChannel)
{
    auto fake = StereoFakeCard(FakeChannels);
    uniaud::FakeBackend* fakeRef = fake.get();
    InstalledBackend installed(std::move(fake));
    RecordingHost host(Card);
    const Strips strips = BuildStrips(host);
    if (failingChannel)
        fakeRef->Fail(uniaud::Call::ReadValue, -EIO, strips.front()->VolId());
    RunPasses(state, installed.Counting(), strips, host, fakeRef,
              failingChannel ? Reports::Dropped : Reports::NotExpected);
}

void BM_ReadBackPassFake(benchmark::State& state)
{
    RunOnFakeCard(state, false);
}

void BM_ReadBackPassFakeOneFailingChannel(benchmark::State& state)
{
    RunOnFakeCard(state, true);
}

// The virtual card unless KORBELLO_CTL names another control device, such
// as "hw:0" for a real card.
void BM_ReadBackPassVirtualCard(benchmark::State& state)
{
    setenv("KORBELLO_CTL", "korbello", 0);
    InstalledBackend installed(uniaud::MakeAlsaBackend());
    RecordingHost host(Card);
    const Strips strips = BuildStrips(host);
    if (strips.empty()) {
        state.SkipWithError("no channels on the device: source scripts/vcard-env.sh first");
        return;
    }
    RunPasses(state, installed.Counting(), strips, host, nullptr);
}

}  // namespace

// Argument: 0 normal mode, 1 master mode.
BENCHMARK(BM_ReadBackPassFake)->ArgName("master")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadBackPassFakeOneFailingChannel)->ArgName("master")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadBackPassVirtualCard)->ArgName("master")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
