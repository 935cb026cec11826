// Fuzz target for the settings file: any bytes must read without harm,
// take writes, and come back the same from their own rewrite.

#include "FuzzScratch.h"
#include "IniFuzzCheck.h"

#include "settings/IniFile.h"
#include "settings/MixerSnapshot.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The reads the program makes, plus one whose names come from the input.
struct Probe {
    std::string section;
    std::string key;
};

// Fixed names first, then one pair cut from the input, so that odd section and key names are
// looked up too.
std::vector<Probe> ProbesFor(std::string_view input)
{
    std::vector<Probe> probes = {
        {"FORM1", "POSX"},        {"FORM1", "UHEIGHT"},     {"FORM2", "POSY"},
        {"OPTIONS", "MASTERMODE"}, {"OPTIONS", "BACKGROUND"}, {"VolumeCtrl0", "VolName"},
        {"VolumeCtrl0", "VolId"},  {"VolumeCtrl1", "HasSwitch"}, {"FUZZ", "Value"},
    };
    const std::size_t first = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
    // The first byte modulo 8 is the section's length, and up to 8 bytes after it are the key.
    // "[FORM1]" starts with 91, so 3 bytes make the section "[FO" and the key is "RM1]". The limit
    // to the input's size keeps substr from throwing.
    const std::size_t split = std::min(first % 8, input.size());
    probes.push_back({std::string(input.substr(0, split)), std::string(input.substr(split, 8))});
    return probes;
}

std::string ReadAll(const IniFile& ini, const std::vector<Probe>& probes)
{
    std::string seen;
    for (const Probe& p : probes) {
        seen += ini.ReadString(p.section, p.key, "<none>") + '\n';
        seen += std::to_string(ini.ReadInteger(p.section, p.key, -77)) + '\n';
        seen += ini.ReadBool(p.section, p.key, true) ? "T\n" : "F\n";
    }
    return seen;
}

// Lets RestoreState run without a window or a card: writes go nowhere and only warnings are
// counted.
class CountingHost : public MixerHost {
public:
    int warnings = 0;
    void Log(const std::string&) override {}
    void ShowError(const std::string&) override {}
    void ShowWarning(const std::string&) override { ++warnings; }
    void WriteVolumeControl(int32_t, int32_t, int32_t) override {}
    void WriteSwitchControl(int32_t, bool, int32_t) override {}
};

bool RestoreWarnsAtMostOncePerChannel(const IniFile& ini)
{
    // One channel is filled in with a volume and a switch, the other two keep their defaults;
    // three channels allow three warnings in all.
    VolumeControlList channels(3);
    channels[0].VolumeId = 3;
    channels[0].VolumeName = "Master Playback Volume";
    channels[0].Channels = 2;
    channels[0].SwitchId = 4;
    channels[0].HasSwitch = true;
    CountingHost host;
    RestoreState(ini, channels, host);
    return host.warnings <= static_cast<int>(channels.size());
}

// A stored value fits one line of the file and reads back unchanged.
bool FitsTheFileForm(const std::string& text)
{
    return text.size() <= 255 && text.find_first_of("\r\n") == std::string::npos &&
           (text.empty() || (text.front() != ' ' && text.back() != ' '));
}

}  // namespace

// The steps build on each other: read the raw input, restore from it, write three values, close,
// then open the same path again and compare.
std::string BrokenIniProperty(std::string_view input)
{
    const std::string path = (FuzzScratchDirectory() / "Korbello.ini").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << input;

    const std::vector<Probe> probes = ProbesFor(input);
    IniFile first(path);
    // Reads of whatever the input holds must not trip a sanitizer.
    ReadAll(first, probes);
    if (!RestoreWarnsAtMostOncePerChannel(first))
        return "more than one warning for a channel";

    // Varies the number with the input's size across the whole 32-bit range, negatives included:
    // size 1 gives 2654435761, which wraps to -1640531535.
    const int32_t number = static_cast<int32_t>(input.size() * 2654435761u);
    const bool flag = input.size() % 2 == 0;
    // Up to 300 raw bytes, more than the 255 a value may have and possibly with line ends, so only
    // the stored form is checked and not equality.
    first.WriteString("FUZZ", "Value", input.substr(0, 300));
    first.WriteInteger("FORM1", "POSX", number);
    first.WriteBool("OPTIONS", "MASTERMODE", flag);
    if (!FitsTheFileForm(first.ReadString("FUZZ", "Value", "")))
        return "a stored value does not fit one line of the file";
    // The default is the opposite of the flag written, so a lost boolean cannot pass for a stored
    // one.
    if (first.ReadInteger("FORM1", "POSX", 0) != number || first.ReadBool("OPTIONS", "MASTERMODE", !flag) != flag)
        return "a value written does not read back";

    // Taken before Close, as the state that the reopened file has to match in both its text and
    // its readings.
    const std::string text = first.Serialize();
    const std::string seen = ReadAll(first, probes);
    std::string error;
    if (!first.Close(&error))
        return "Close failed: " + error;

    // A new object on the same path, so what it knows comes from the file and not from the first
    // one's memory.
    IniFile second(path);
    if (second.Serialize() != text)
        return "the rewritten file does not read back the same";
    if (ReadAll(second, probes) != seen)
        return "a value reads differently from the rewritten file";
    return {};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string broken = BrokenIniProperty(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        // Names the broken property before the abort, which by itself tells libFuzzer only that
        // the input failed.
        std::fprintf(stderr, "ini_fuzz: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
