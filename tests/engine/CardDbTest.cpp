// The dB texts the strips show for real cards' volumes, against amixer's
// own dB values for the same controls and values (alsa-lib computes both).

#include "RecordingHost.h"
#include "VirtualCardFixture.h"
#include "engine/ChannelPairing.h"
#include "engine/ControlDiscovery.h"
#include "engine/DbScale.h"
#include "base/Text.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

struct CardBlock {
    const char* file;  // in vcard/cards, without ".state"
    const char* id;
    int scaledChannels;  // channels whose volume has a dB scale
};

void PrintTo(const CardBlock& b, std::ostream* os)
{
    *os << b.file << "." << b.id;
}

// The simple mixer control amixer's sget shows a volume as: the name
// without its direction and "Volume" ("Master Playback Volume" is 'Master').
std::string SimpleName(const VolumeControl& v)
{
    std::string stem = SplitControlName(v.VolumeName).prefix;
    for (const char* direction : {" Playback", " Capture"}) {
        if (stem.size() >= std::string(direction).size() && stem.ends_with(direction))
            stem.erase(stem.size() - std::string(direction).size());
    }
    return "'" + stem + "'," + std::to_string(v.volumeIndex);
}

// The word amixer's sget puts before a volume's values: none for a volume
// of both directions ("Mic Boost Volume").
std::string DirectionOf(const VolumeControl& v)
{
    const std::string lowered = AsciiLower(v.VolumeName);
    if (lowered.find("playback") != std::string::npos)
        return "Playback ";
    return v.IsCapture ? "Capture " : "";
}

// The first dB value amixer's sget gives after the direction word, in the
// strips' form: "-21.75 dB", "-inf dB" for alsa-lib's mute gain.
std::string AmixerDb(const std::string& output, const std::string& direction)
{
    std::istringstream lines(output);
    const std::regex db(R"(\[(-?[0-9]+\.[0-9]+)dB\])");
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (line.find(direction) != std::string::npos && std::regex_search(line, match, db))
            return match[1] == "-99999.99" ? "-inf dB" : match[1].str() + " dB";
    }
    return "(no dB) " + output;
}

class CardDb : public VirtualCardTest, public ::testing::WithParamInterface<CardBlock> {};

}  // namespace

TEST_P(CardDb, TooltipTextsMatchAmixer)
{
    UseCardFile(CardsDirectory + "/" + GetParam().file + ".state", GetParam().id);
    UseDevice();
    RecordingHost host;
    MixerControlList controls;
    BuildControlsList(0, uniaud_mixer_get_ctls_number(0), controls, host);
    VolumeControlList channels;
    BuildVolumeControlsList(controls, channels, {.allVolumes = true, .capture = true});

    int scaled = 0;
    for (const VolumeControl& v : channels) {
        const DbScale scale = DbScale::Read(0, v.VolumeId, v.VolumeMin, v.VolumeMax);
        if (!scale.Known())
            continue;
        ++scaled;
        for (const int32_t value : {v.VolumeMin, v.VolumeMin + 1, (v.VolumeMin + v.VolumeMax) / 2, v.VolumeMax}) {
            SCOPED_TRACE(v.VolumeName + " at " + std::to_string(value));
            ASSERT_EQ(Amixer("cset numid=" + std::to_string(v.VolumeId) + " -- " + std::to_string(value)).exitCode, 0);
            EXPECT_EQ(scale.TextOf(value), AmixerDb(Amixer("sget " + SimpleName(v)).output, DirectionOf(v)));
        }
    }
    EXPECT_EQ(scaled, GetParam().scaledChannels);
}

INSTANTIATE_TEST_SUITE_P(Cards, CardDb,
                         ::testing::Values(CardBlock{"hda-vm-intel", "Intel", 11},
                                           CardBlock{"rpi-bcm2835-legacy", "ALSA", 1}),
                         [](const ::testing::TestParamInfo<CardBlock>& info) {
                             std::string name = std::string(info.param.file) + "_" + info.param.id;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
