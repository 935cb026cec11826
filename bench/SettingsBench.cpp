// A move of the main window as the settings file grows: what a move costs
// now (the place noted in the store read at start-up), the write that
// follows at most once every half second, and the open, parse and rewrite
// that every move cost before, for comparison in the same run. A file of
// 0 MB is the one a run writes; 50 MB is mostly snapshot sections.

#include "settings/IniFile.h"
#include "settings/SettingsStore.h"
#include "settings/WindowSettings.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A settings file of about megabytes MB in a directory of its own.
class SettingsFile {
public:
    explicit SettingsFile(int64_t megabytes)
    {
        std::string pattern = (fs::temp_directory_path() / "korbello-settings-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            directory_ = pattern;
        std::ofstream out(Path(), std::ios::binary);
        out << "[FORM1]\nPOSX=100\nPOSY=100\nUHEIGHT=300\n\n[OPTIONS]\nMASTERMODE=True\n\n";
        const std::size_t target = static_cast<std::size_t>(megabytes) << 20;
        for (std::size_t written = 0, i = 0; written < target; ++i) {
            const std::string section = "[VolumeCtrl" + std::to_string(i) +
                                        "]\nVolId=" + std::to_string(i + 1) +
                                        "\nVolName=Channel Playback Volume\nVolValue1=40\nChannels=2\nVolValue2=41\n"
                                        "HasSwitch=True\nSwId=" + std::to_string(i + 2) +
                                        "\nSwName=Channel Playback Switch\nSwState=True\n\n";
            out << section;
            written += section.size();
        }
    }
    ~SettingsFile()
    {
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    std::string Path() const { return (directory_ / "Korbello.ini").string(); }

private:
    fs::path directory_;
};

ScreenPoint PlaceOf(int64_t move)
{
    return {static_cast<int32_t>(100 + move % 2), 100};
}

void BM_WindowMove(benchmark::State& state)
{
    const SettingsFile file(state.range(0));
    SettingsStore store(file.Path(), FileAccess::Disk());
    int64_t move = 0;
    for (auto _ : state) {
        StoreMainWindowPlace(store.Values(), PlaceOf(++move));
        benchmark::DoNotOptimize(store.Unsaved());
    }
}

void BM_WindowMoveAndItsWrite(benchmark::State& state)
{
    const SettingsFile file(state.range(0));
    SettingsStore store(file.Path(), FileAccess::Disk());
    int64_t move = 0;
    std::string error;
    for (auto _ : state) {
        StoreMainWindowPlace(store.Values(), PlaceOf(++move));
        if (!store.Save(&error))
            state.SkipWithError(error.c_str());
    }
}

void BM_WindowMoveOpenWriteClose(benchmark::State& state)
{
    const SettingsFile file(state.range(0));
    int64_t move = 0;
    std::string error;
    for (auto _ : state) {
        IniFile ini(file.Path());
        StoreMainWindowPlace(ini, PlaceOf(++move));
        if (!ini.Close(&error))
            state.SkipWithError(error.c_str());
    }
}

}  // namespace

BENCHMARK(BM_WindowMove)->ArgName("MB")->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowMoveAndItsWrite)->ArgName("MB")->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowMoveOpenWriteClose)->ArgName("MB")->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
