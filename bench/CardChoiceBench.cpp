// What the "Sound card" menu and the check behind a control's "no such
// device" cost, on the virtual card as the three cards of the Focusrite
// Scarlett machine:
//  - listing the cards, as each opening of the menu does;
//  - a control's information that answers -ENODEV while the card is there
//    (the card is asked whether it is still there), beside one that answers.

#include "engine/CardSession.h"
#include "uniaud/AlsaBackend.h"
#include "uniaud/Backend.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

const std::string CardFile = KORBELLO_CARDS_DIR "/usb-focusrite-scarlett-plus-hda-3cards.state";

// The virtual card's configuration and a state file of this run's own.
void UseVirtualCard(const char* device)
{
    setenv("ALSA_CONFIG_PATH", "/usr/share/alsa/alsa.conf:" KORBELLO_VCARD_CONF, 1);
    const std::string state = "/tmp/korbello-card-choice-bench-" + std::to_string(getpid()) + ".state";
    setenv("KORBELLO_VCARD_STATE", state.c_str(), 1);
    setenv("KORBELLO_VCARD_CARD", CardFile.c_str(), 1);
    unsetenv("KORBELLO_VCARD_CARD_ID");
    if (device)
        setenv("KORBELLO_CTL", device, 1);
    else
        unsetenv("KORBELLO_CTL");
    uniaud::InstallBackend(uniaud::MakeAlsaBackend());
}

void BM_ListCards(benchmark::State& state)
{
    UseVirtualCard(nullptr);
    CardSession session;
    session.Start("", false);
    for (auto _ : state)
        benchmark::DoNotOptimize(session.Choices());
    state.counters["cards"] = static_cast<double>(session.Choices().size());
    uniaud::InstallBackend(nullptr);
}
BENCHMARK(BM_ListCards)->Unit(benchmark::kMicrosecond);

// Arg 0: a control that answers; 1: the control that answers -ENODEV.
void BM_ControlInfo(benchmark::State& state)
{
    UseVirtualCard("korbello:CARD_ID=PCH,FAIL_NUMID=2,FAIL_CODE=-19");
    const int32_t numid = state.range(0) == 0 ? 1 : 2;
    uniaud::snd_ctl_elem_info info{};
    for (auto _ : state)
        benchmark::DoNotOptimize(uniaud_mixer_get_ctl_info(0, numid, &info));
    if (uniaud_card_gone(0))
        state.SkipWithError("the card was taken for gone");
    uniaud::InstallBackend(nullptr);
}
BENCHMARK(BM_ControlInfo)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
