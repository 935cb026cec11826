// A card whose events name the controls that changed: the pass reads the
// strips of those controls alone, in the strips' order, and follows or
// undoes them as a full pass would; a report that names nothing, or names
// more than a pass takes by name, reads every strip.

#include "MainWindowFixture.h"

#include "engine/ChangedControls.h"
#include "ui/VantorCtrlUnit.h"

#include <QCoreApplication>

#include <set>
#include <string>
#include <vector>

using uniaud::Call;

namespace {

constexpr int Channels = 32;

// Channel i's volume has numid 2i + 1, its switch 2i + 2 (AddChannels).
int32_t VolumeOf(int channel)
{
    return 2 * channel + 1;
}

class NamedReadBackTest : public MainWindowTest {
protected:
    void StartWithEvents(bool masterMode)
    {
        WriteSettings(std::string("[OPTIONS]\nMASTERMODE=") + (masterMode ? "True" : "False") + "\n");
        AddChannels(Channels, true, true);
        card->OfferEvents();
        Start();
        Settle();
        card->calls.clear();
    }

    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // The numids the passes read, in the order they read them.
    std::vector<int32_t> ReadNumids() const
    {
        std::vector<int32_t> numids;
        for (const auto& call : card->CallsOf(Call::ReadValue))
            if (numids.empty() || numids.back() != call.numid)
                numids.push_back(call.numid);
        return numids;
    }

    TVantorControl* StripOfChannel(int channel) const { return Strip("Channel" + std::to_string(channel) + " Playback Volume"); }

    // Another program sets channel 0 of a channel's volume; the card names it.
    void ChangeElsewhere(int channel, int32_t value)
    {
        card->controls[static_cast<std::size_t>(VolumeOf(channel) - 1)].values[0] = value;
        card->ReportChange(VolumeOf(channel));
    }
};

// Normal mode shows the card's value, master mode writes the window's back.
class NamedChange : public NamedReadBackTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NamedChange, ReadsThatStripAloneAndFollowsOrUndoesIt)
{
    const bool masterMode = GetParam();
    StartWithEvents(masterMode);
    const int32_t shown = StripOfChannel(20)->LeftPos();
    ChangeElsewhere(20, shown + 3);
    Settle();
    EXPECT_EQ(ReadNumids(), (std::vector<int32_t>{VolumeOf(20) + 1, VolumeOf(20)})) << "switch, then volume";
    if (masterMode) {
        EXPECT_EQ(StripOfChannel(20)->LeftPos(), shown);
        EXPECT_EQ(card->ValueOf(VolumeOf(20), 0), shown) << "not undone";
    } else {
        EXPECT_EQ(StripOfChannel(20)->LeftPos(), shown + 3) << "not followed";
        EXPECT_EQ(card->ValueOf(VolumeOf(20), 0), shown + 3);
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, NamedChange, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "master" : "normal"; });

TEST_F(NamedReadBackTest, NamedStripsAreReadInTheStripsOrder)
{
    StartWithEvents(false);
    ChangeElsewhere(30, 9);
    ChangeElsewhere(3, 8);
    ChangeElsewhere(17, 7);
    Settle();
    std::vector<int32_t> expected;
    for (const TVantorControl* strip : form1->Panel().Strips())
        for (const int channel : {30, 3, 17})
            if (strip == StripOfChannel(channel))
                expected.insert(expected.end(), {VolumeOf(channel) + 1, VolumeOf(channel)});
    EXPECT_EQ(ReadNumids(), expected);
    EXPECT_EQ(StripOfChannel(3)->LeftPos(), 8);
}

TEST_F(NamedReadBackTest, ASwitchNamedTurnsItsStripOff)
{
    StartWithEvents(false);
    card->controls[static_cast<std::size_t>(VolumeOf(5))].values = {0, 0};  // the switch, after the volume
    card->ReportChange(VolumeOf(5) + 1);
    Settle();
    EXPECT_FALSE(StripOfChannel(5)->Active());
    EXPECT_EQ(ReadNumids(), (std::vector<int32_t>{VolumeOf(5) + 1})) << "a channel off keeps its volume unread";
}

// Every strip's switch is read when the report does not say what changed,
// or says more than a pass takes by name.
TEST_F(NamedReadBackTest, AReportThatNamesNothingOrTooMuchReadsEveryStrip)
{
    StartWithEvents(false);
    const auto everyStripRead = [&] {
        const std::vector<int32_t> read = ReadNumids();
        return std::set<int32_t>(read.begin(), read.end()).size() == 2u * Channels;
    };
    card->ReportChange();
    Settle();
    EXPECT_TRUE(everyStripRead()) << "unnamed";

    card->calls.clear();
    ChangeElsewhere(1, 4);
    card->ReportChange();
    Settle();
    EXPECT_TRUE(everyStripRead()) << "named and unnamed together";

    card->calls.clear();
    for (int i = 0; i <= ChangedControls::MostNamed; ++i)
        card->ReportChange(1000 + i);
    Settle();
    EXPECT_TRUE(everyStripRead()) << "more than a pass takes by name";

    card->calls.clear();
    ChangeElsewhere(2, 4);
    Settle();
    EXPECT_EQ(ReadNumids().size(), 2u) << "and by name again after";
}

}  // namespace
