// The channels the mixer finds on each real card: the expected channels of
// every card file's block are data in tests/engine/channels, written from
// the naming rules (a playback volume, and the switch of the same name stem
// and index) and the file's access fields, not computed by the code under
// test. Each block has a file for the default view, one for "Show all
// volumes" (.allvolumes) and one for "Show capture channels" (.capture).

#include "RecordingHost.h"
#include "CardBlocks.h"
#include "VirtualCardFixture.h"
#include "engine/ChannelPairing.h"
#include "engine/ControlDiscovery.h"

#include <gtest/gtest.h>

#include <ostream>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <tuple>

namespace {

struct ExpectedChannel {
    int32_t volumeId;
    std::string volumeName;
    int32_t index;
    int32_t values;
    int32_t switchId;  // 0 without switch
    std::string switchName;
    std::string readOnly;  // "volume", "switch", "volume switch" or empty
    bool operator==(const ExpectedChannel&) const = default;
};

void PrintTo(const ExpectedChannel& c, std::ostream* os)
{
    *os << c.volumeId << "|" << c.volumeName << "|" << c.index << "|" << c.values << "|" << c.switchId << "|"
        << c.switchName << "|" << c.readOnly;
}

// One line per channel: volume numid|volume name|index|values|switch numid|switch name,
// then |read-only for a channel whose volume or switch only the hardware sets.
std::vector<ExpectedChannel> ReadExpected(const std::string& path)
{
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    std::vector<ExpectedChannel> channels;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string id, name, index, values, switchId, switchName, readOnly;
        std::getline(fields, id, '|');
        std::getline(fields, name, '|');
        std::getline(fields, index, '|');
        std::getline(fields, values, '|');
        std::getline(fields, switchId, '|');
        std::getline(fields, switchName, '|');
        std::getline(fields, readOnly);
        channels.push_back(
            {std::stoi(id), name, std::stoi(index), std::stoi(values), std::stoi(switchId), switchName, readOnly});
    }
    return channels;
}

struct View {
    const char* suffix;  // of the data file, empty for the default view
    ChannelKinds kinds;
};

void PrintTo(const View& c, std::ostream* os)
{
    *os << "view \"" << c.suffix << "\"";
}

const View Views[] = {
    {"", {}},
    {"allvolumes", {.allVolumes = true}},
    {"capture", {.capture = true}},
};

class CardChannels : public VirtualCardTest, public ::testing::WithParamInterface<std::tuple<CardBlock, View>> {};

TEST_P(CardChannels, AreTheOnesTheNamingRulesGive)
{
    const auto& [block, view] = GetParam();
    UseCardFile(CardsDirectory + "/" + block.file + ".state", block.id);
    UseDevice();
    RecordingHost host;
    MixerControlList controls;
    BuildControlsList(0, uniaud_mixer_get_ctls_number(0), controls, host);
    EXPECT_TRUE(host.questions.empty()) << host.questions.front();
    VolumeControlList channels;
    BuildVolumeControlsList(controls, channels, view.kinds);

    std::vector<ExpectedChannel> found;
    for (const VolumeControl& v : channels) {
        const std::string readOnly = std::string(v.VolumeReadOnly ? "volume" : "") +
                                     (v.VolumeReadOnly && v.SwitchReadOnly ? " " : "") +
                                     (v.SwitchReadOnly ? "switch" : "");
        found.push_back({v.VolumeId, v.VolumeName, v.volumeIndex, v.Channels, v.SwitchId, v.SwitchName, readOnly});
    }
    const std::string suffix = *view.suffix ? std::string(".") + view.suffix : "";
    EXPECT_EQ(found, ReadExpected(std::string(KORBELLO_CHANNELS_DIR) + "/" + block.file + "." + block.id + suffix +
                                  ".channels"));
}

INSTANTIATE_TEST_SUITE_P(Cards, CardChannels, ::testing::Combine(::testing::ValuesIn(CardBlocks), ::testing::ValuesIn(Views)),
                         [](const ::testing::TestParamInfo<std::tuple<CardBlock, View>>& info) {
                             const CardBlock& block = std::get<0>(info.param);
                             const char* suffix = std::get<1>(info.param).suffix;
                             std::string name = std::string(block.file) + "_" + block.id + (*suffix ? "_" : "") + suffix;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
