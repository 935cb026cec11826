// The main window's work as the card grows: set-up to the first painted
// window, BuildForm, RebuildAll and one read-back pass, on
//  - the fake driver with 8 to 512 stereo channels with switches, to show
//    how each grows with the number of channels;
//  - the virtual card through ALSA with its built-in table (9 channels);
//  - the virtual card as the Focusrite Scarlett's USB card (278 controls,
//    191 playback volumes). Its hardware-controlled volumes are read-only
//    there; the benchmark's copy makes them writable, since the layout
//    writes every strip's value back and a refusal would ask a question on
//    every build.

#include "diag/Unit2.h"
#include "engine/ChannelPairing.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "settings/FileAccess.h"
#include "settings/SettingsStore.h"
#include "ui/Unit1.h"
#include "uniaud/AlsaBackend.h"
#include "FakeCards.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

enum CardSource { BuiltInTable = -1, Scarlett = -2 };  // or a channel count of the fake driver

// A scratch directory for the window's settings and log and the card's state.
class Scratch {
public:
    Scratch() : previous_(QDir::currentPath()) { QDir::setCurrent(directory_.path()); }
    ~Scratch() { QDir::setCurrent(previous_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::string Path(const std::string& name) const { return directory_.filePath(QString::fromStdString(name)).toStdString(); }

private:
    QTemporaryDir directory_;
    QString previous_;
};

std::string WritableScarlett(const Scratch& scratch)
{
    std::ifstream in(KORBELLO_CARDS_DIR "/usb-focusrite-scarlett-plus-hda-3cards.state");
    std::stringstream text;
    text << in.rdbuf();
    std::string card = text.str();
    const std::string readOnly = "access read\n";
    for (std::size_t at = card.find(readOnly); at != std::string::npos; at = card.find(readOnly, at))
        card.replace(at, readOnly.size(), "access 'read write'\n");
    const std::string path = scratch.Path("scarlett.state");
    std::ofstream(path) << card;
    return path;
}

// Installs the card a benchmark's argument names, for the benchmark's life.
class InstalledCard {
public:
    explicit InstalledCard(int64_t source)
    {
        setenv("KORBELLO_VCARD_STATE", scratch_.Path("card.state").c_str(), 1);
        unsetenv("KORBELLO_VCARD_CARD");
        unsetenv("KORBELLO_VCARD_CARD_ID");
        if (source == Scarlett) {
            setenv("KORBELLO_VCARD_CARD", WritableScarlett(scratch_).c_str(), 1);
            setenv("KORBELLO_VCARD_CARD_ID", "USB", 1);
        }
        if (source >= 0) {
            uniaud::InstallBackend(StereoFakeCard(static_cast<int>(source), 2));
        } else {
            setenv("KORBELLO_CTL", "korbello", 1);
            uniaud::InstallBackend(uniaud::MakeAlsaBackend());
        }
    }
    ~InstalledCard() { uniaud::InstallBackend(nullptr); }
    InstalledCard(const InstalledCard&) = delete;
    InstalledCard& operator=(const InstalledCard&) = delete;

private:
    Scratch scratch_;
};

// Notes the first paint of a window.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& window) { window.installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// The windows as the program's entry makes them; the debug window outlives
// the main window, which logs its end to it.
struct Windows {
    SettingsStore settings{SettingsFileName, FileAccess::Disk()};
    TForm2 form2{settings};
    std::unique_ptr<TForm1> form1 = std::make_unique<TForm1>(settings);
    Windows() { form1->SetDebugWindow(&form2); }
    ~Windows() { form1.reset(); }

    // Shows the main window, which sets itself up, and waits for its first paint.
    void ShowAndPaint()
    {
        PaintWatch watch(*form1);
        form1->show();
        while (!watch.painted)
            QCoreApplication::processEvents();
    }
};

void Report(benchmark::State& state, const TForm1& form1)
{
    state.counters["strips"] = static_cast<double>(form1.Panel().Strips().size());
}

void BM_SetupToFirstPaint(benchmark::State& state)
{
    InstalledCard card(state.range(0));
    std::size_t strips = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto windows = std::make_unique<Windows>();
        state.ResumeTiming();
        windows->ShowAndPaint();
        state.PauseTiming();
        strips = windows->form1->Panel().Strips().size();
        windows.reset();
        QFile::remove("Korbello.ini");  // every start is a first start
        state.ResumeTiming();
    }
    state.counters["strips"] = static_cast<double>(strips);
}

// Runs `step` on a window that is set up and painted.
void OnShownWindow(benchmark::State& state, const std::function<void(TForm1&)>& step)
{
    InstalledCard card(state.range(0));
    Windows windows;
    windows.ShowAndPaint();
    for (auto _ : state)
        step(*windows.form1);
    Report(state, *windows.form1);
}

// A build's cost includes the events it posts (layout, polish, paint) and
// the deferred deletes of the strips it replaces; left undelivered, the
// old strips pile up and slow every later build. Outside an event loop
// deferred deletes are delivered only on demand.
void DeliverPostedEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_BuildForm(benchmark::State& state)
{
    OnShownWindow(state, [](TForm1& form1) {
        form1.BuildForm();
        DeliverPostedEvents();
    });
}

void BM_RebuildAll(benchmark::State& state)
{
    OnShownWindow(state, [](TForm1& form1) {
        form1.RebuildAll();
        DeliverPostedEvents();
    });
}

void BM_ReadBackPass(benchmark::State& state)
{
    OnShownWindow(state, [](TForm1& form1) { form1.RefreshControls(); });
}

// Pairing alone, on `n` controls: a stereo volume and its switch per
// channel, the switches listed after all volumes as cards often do.
void BM_BuildVolumeControlsList(benchmark::State& state)
{
    const auto channels = static_cast<int32_t>(state.range(0) / 2);
    MixerControlList controls;
    for (int32_t i = 0; i < 2 * channels; ++i) {
        const bool isSwitch = i >= channels;
        const int32_t channel = isSwitch ? i - channels : i;
        controls.push_back({.id = i + 1,
                            .name = "Channel " + std::to_string(channel) + " Playback " + (isSwitch ? "Switch" : "Volume"),
                            .iface = 2, .type = isSwitch ? 1 : 2, .count = 2, .max = isSwitch ? 1 : 100});
    }
    VolumeControlList list;
    for (auto _ : state)
        BuildVolumeControlsList(controls, list);
    state.counters["channels"] = static_cast<double>(list.size());
    state.SetComplexityN(state.range(0));
}

void Cards(benchmark::internal::Benchmark* b)
{
    b->ArgName("card")->Unit(benchmark::kMillisecond);
    for (int64_t source : {int64_t{BuiltInTable}, int64_t{Scarlett}, int64_t{8}, int64_t{32}, int64_t{128}, int64_t{512}})
        b->Arg(source);
}

}  // namespace

BENCHMARK(BM_SetupToFirstPaint)->Apply(Cards);
BENCHMARK(BM_BuildForm)->Apply(Cards);
BENCHMARK(BM_RebuildAll)->Apply(Cards);
BENCHMARK(BM_ReadBackPass)->Apply(Cards)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildVolumeControlsList)->ArgName("controls")->RangeMultiplier(4)->Range(64, 4096)->Complexity()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    setenv("ALSA_CONFIG_PATH", "/usr/share/alsa/alsa.conf:" KORBELLO_VCARD_CONF, 1);
    SetMessageResponder([](const MessageRequest&) { return MessageAnswer::No; });
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
