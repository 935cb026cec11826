// The ALSA backend against the virtual card, through the nine driver calls.

#include "CardInformationFault.h"
#include "CaseName.h"
#include "VirtualCardFixture.h"

#include "uniaud/AlsaBackend.h"
#include "uniaud/Backend.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using uniaud::snd_ctl_elem_info;
using uniaud::snd_ctl_elem_value;

// ALSA's interface numbers for controls of the card itself and of a PCM stream, used in the table
// beside ElemIfaceMixer.
constexpr int32_t IfaceCard = 0;
constexpr int32_t IfacePcm = 3;

snd_ctl_elem_info InfoOf(int32_t numid)
{
    // The struct starts zeroed and the check is an EXPECT, because ASSERT cannot be used in a
    // function that returns a value. After a failed call the test goes on with whatever the struct
    // then holds.
    snd_ctl_elem_info info{};
    EXPECT_EQ(uniaud_mixer_get_ctl_info(0, numid, &info), 0) << "numid " << numid;
    return info;
}

// Adds nothing to the fixture but the suite's name; NoDeviceAnswer derives from it too.
class AlsaBackendTest : public VirtualCardTest {};

TEST_F(AlsaBackendTest, TheNamedDeviceIsTheOneCard)
{
    UseDevice();
    EXPECT_EQ(uniaud_get_cards(), 1);

    uniaud::snd_ctl_card_info info{};
    // A wrong number put in beforehand proves that the call writes this field; a zero left from
    // the start would pass by chance.
    info.card = 7;
    ASSERT_EQ(uniaud_get_card_info(0, &info), 0);
    EXPECT_EQ(info.card, 0);
    EXPECT_STREQ(info.id, "Korbello");
    EXPECT_STREQ(info.driver, "Korbello");
    EXPECT_STREQ(info.name, "Korbello Virtual Card");
    EXPECT_STREQ(info.longname, "Korbello Virtual Card (ALSA control plugin)");
    EXPECT_STREQ(info.mixername, "Korbello Virtual Codec");
    EXPECT_STREQ(info.components, "");
    // Cards count from 0, so with one card the number 1 is already past the end.
    EXPECT_EQ(uniaud_get_card_info(1, &info), -ENODEV);
}

TEST_F(AlsaBackendTest, NumidsRunFromOneToTheControlCount)
{
    UseDevice();
    const int32_t count = uniaud_mixer_get_ctls_number(0);
    ASSERT_GT(count, 0);
    EXPECT_NE(uniaud_mixer_get_ctl_list(0), nullptr);
    // The numids have no gaps: every number from 1 to the count must answer and carry itself in
    // its id, while 0 and count + 1, tried after the loop, must not.
    for (int32_t numid = 1; numid <= count; ++numid) {
        EXPECT_EQ(InfoOf(numid).id.numid, static_cast<uint32_t>(numid));
        snd_ctl_elem_value value{};
        ASSERT_EQ(uniaud_mixer_get_ctl_val(0, numid, &value), 0);
        EXPECT_EQ(value.id.numid, static_cast<uint32_t>(numid));
    }
    snd_ctl_elem_info info{};
    EXPECT_EQ(uniaud_mixer_get_ctl_info(0, 0, &info), -ENOENT);
    EXPECT_EQ(uniaud_mixer_get_ctl_info(0, count + 1, &info), -ENOENT);
}

// One row of the table below. The index tells controls of the same name apart, and min and max do
// not count for an enumerated control.
struct ExpectedControl {
    const char* name;
    uint32_t index;
    int32_t iface;
    int32_t type;
    uint32_t count;
    int32_t min;
    int32_t max;
};

// A typical desktop codec, as the mixer should see it.
const ExpectedControl CodecControls[] = {
    {"Master Playback Volume", 0, uniaud::ElemIfaceMixer, uniaud::ElemTypeInteger, 2, 0, 87},
    {"Master Playback Switch", 0, uniaud::ElemIfaceMixer, uniaud::ElemTypeBoolean, 1, 0, 1},
    {"Headphone Playback Volume", 0, uniaud::ElemIfaceMixer, uniaud::ElemTypeInteger, 2, 0, 87},
    {"Headphone Playback Volume", 1, uniaud::ElemIfaceMixer, uniaud::ElemTypeInteger, 2, 0, 87},
    {"Headphone Playback Switch", 1, uniaud::ElemIfaceMixer, uniaud::ElemTypeBoolean, 2, 0, 1},
    {"PCM Playback Volume", 0, uniaud::ElemIfaceMixer, uniaud::ElemTypeInteger, 2, 0, 255},
    {"Line Playback Volume", 0, uniaud::ElemIfaceMixer, uniaud::ElemTypeInteger, 2, 0, 31},
    {"Beep Playback Volume", 0, uniaud::ElemIfaceMixer, uniaud::ElemTypeInteger, 1, 0, 31},
    {"Mic Boost Volume", 0, uniaud::ElemIfaceMixer, uniaud::ElemTypeInteger, 2, 0, 3},
    {"Capture Source", 0, uniaud::ElemIfaceMixer, uniaud::ElemTypeEnumerated, 1, 0, 0},
    {"IEC958 Playback Switch", 0, uniaud::ElemIfaceMixer, uniaud::ElemTypeBoolean, 1, 0, 1},
    {"Playback Channel Map", 0, IfacePcm, uniaud::ElemTypeInteger, 2, 0, 36},
    {"Headphone Jack", 0, IfaceCard, uniaud::ElemTypeBoolean, 1, 0, 1},
};

TEST_F(AlsaBackendTest, ControlsKeepTheirIdentityTypeAndRange)
{
    UseDevice();
    for (const ExpectedControl& e : CodecControls) {
        SCOPED_TRACE(std::string(e.name) + " " + std::to_string(e.index));
        // The name alone is not enough: "Headphone Playback Volume" exists with index 0 and with
        // index 1.
        const snd_ctl_elem_info info = InfoOf(NumidOf(e.name, e.index));
        EXPECT_EQ(info.id.iface, e.iface);
        EXPECT_EQ(info.type, e.type);
        EXPECT_EQ(info.count, e.count);
        // A choice has a number of items instead of a range, so the zeros in its row are not
        // compared; its four items are checked after the loop.
        if (e.type != uniaud::ElemTypeEnumerated) {
            EXPECT_EQ(info.value.integer.min, e.min);
            EXPECT_EQ(info.value.integer.max, e.max);
        }
    }
    EXPECT_EQ(InfoOf(NumidOf("Capture Source")).value.enumerated.items, 4u);
    // In ALSA's access bits 1 means readable and 2 writable, so masking with 3 leaves 1 for the
    // jack and 3 for the volume.
    EXPECT_EQ(InfoOf(NumidOf("Headphone Jack")).access & 3u, 1u) << "read-only";
    EXPECT_EQ(InfoOf(NumidOf("Master Playback Volume")).access & 3u, 3u) << "read and write";
}

TEST_F(AlsaBackendTest, AChoiceNamesEachOfItsItems)
{
    UseDevice();
    const int32_t source = NumidOf("Capture Source");
    ASSERT_EQ(uniaud_mixer_get_item_count(0, source), 4);
    std::vector<std::string> names;
    for (int32_t item = 0; item < 4; ++item) {
        // Filled beforehand, so that a call which reports success without writing the name is
        // noticed.
        char name[64] = "x";
        EXPECT_EQ(uniaud_mixer_get_item_name(0, source, item, name, sizeof name), 0);
        names.emplace_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Mic", "Front Mic", "Line", "CD"}));

    // The buffer has four bytes: three letters of "Front Mic" fit beside the terminator, and the
    // cut still counts as success.
    char cut[4] = "xyz";
    EXPECT_EQ(uniaud_mixer_get_item_name(0, source, 1, cut, sizeof cut), 0);
    EXPECT_STREQ(cut, "Fro") << "cut to the room given, and terminated";
    char name[64] = "x";
    EXPECT_EQ(uniaud_mixer_get_item_name(0, source, 4, name, sizeof name), -EINVAL) << "past the last item";
    // A refused call empties the buffer as well, so the caller cannot show the name of an earlier
    // item.
    EXPECT_STREQ(name, "");
    EXPECT_EQ(uniaud_mixer_get_item_name(0, source, -1, name, sizeof name), -EINVAL);
    const int32_t master = NumidOf("Master Playback Volume");
    // Two kinds of refusal: -EINVAL for a control that exists but is not a choice, -ENOENT for a
    // numid that does not exist.
    EXPECT_EQ(uniaud_mixer_get_item_count(0, master), -EINVAL) << "not a choice";
    EXPECT_EQ(uniaud_mixer_get_item_name(0, master, 0, name, sizeof name), -EINVAL);
    EXPECT_EQ(uniaud_mixer_get_item_count(0, 999), -ENOENT);
}

TEST_F(AlsaBackendTest, ANewCardStartsNearTwoThirdsWithSwitchesOn)
{
    // The start values show up on a card without saved state, so the test first makes sure that
    // there is none.
    ASSERT_FALSE(std::filesystem::exists(statePath));
    UseDevice();
    // Two thirds of each range: 87 * 2 / 3 = 58 here, and 255 * 2 / 3 = 170 for the PCM volume
    // below.
    EXPECT_EQ(uniaud_mixer_get_value(0, NumidOf("Master Playback Volume"), 0), 58);
    EXPECT_TRUE(std::filesystem::exists(statePath));
    EXPECT_EQ(uniaud_mixer_get_value(0, NumidOf("PCM Playback Volume"), 1), 170);
    EXPECT_EQ(uniaud_mixer_get_value(0, NumidOf("Master Playback Switch"), 0), 1);
    EXPECT_EQ(uniaud_mixer_get_value(0, NumidOf("Headphone Playback Switch", 1), 1), 1);
}

TEST_F(AlsaBackendTest, AForeignStateFileIsStartedAfresh)
{
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the device is opened.
    std::ofstream(statePath) << "not a card";
    UseDevice();
    EXPECT_EQ(uniaud_mixer_get_value(0, NumidOf("Master Playback Volume"), 0), 58);
}

TEST_F(AlsaBackendTest, EachChannelIsReadAndWrittenOnItsOwn)
{
    UseDevice();
    const int32_t headphone = NumidOf("Headphone Playback Volume");
    // Writes the right channel alone; the left must keep its start value of 58. The second write
    // then goes the other way round.
    ASSERT_EQ(uniaud_mixer_put_value(0, headphone, 10, 1), 0);
    EXPECT_EQ(uniaud_mixer_get_value(0, headphone, 0), 58);
    EXPECT_EQ(uniaud_mixer_get_value(0, headphone, 1), 10);
    ASSERT_EQ(uniaud_mixer_put_value(0, headphone, 87, 0), 0);
    EXPECT_EQ(uniaud_mixer_get_value(0, headphone, 0), 87);
    EXPECT_EQ(uniaud_mixer_get_value(0, headphone, 1), 10);

    snd_ctl_elem_value value{};
    ASSERT_EQ(uniaud_mixer_get_ctl_val(0, headphone, &value), 0);
    EXPECT_STREQ(value.id.name, "Headphone Playback Volume");
    EXPECT_EQ(value.value.integer[0], 87);
    EXPECT_EQ(value.value.integer[1], 10);
    // The control has two channels, so the third place keeps the zero the struct began with.
    EXPECT_EQ(value.value.integer[2], 0);

    const int32_t mute = NumidOf("Headphone Playback Switch");
    ASSERT_EQ(uniaud_mixer_put_value(0, mute, 0, 0), 0);
    EXPECT_EQ(uniaud_mixer_get_value(0, mute, 0), 0);
    EXPECT_EQ(uniaud_mixer_get_value(0, mute, 1), 1);

    const int32_t source = NumidOf("Capture Source");
    // Item 3 is the last of the four, as items count from 0.
    ASSERT_EQ(uniaud_mixer_put_value(0, source, 3, 0), 0);
    EXPECT_EQ(uniaud_mixer_get_value(0, source, 0), 3);
}

TEST_F(AlsaBackendTest, AChangeThroughAnotherHandleIsSeenAtTheNextRead)
{
    UseDevice();
    const int32_t pcm = NumidOf("PCM Playback Volume");
    // Reading once before the change matters: a value remembered from this read would still be 170
    // at the end.
    ASSERT_EQ(uniaud_mixer_get_value(0, pcm, 0), 170);

    // A second backend, used directly and not installed, plays the part of another program on the
    // same card.
    std::unique_ptr<uniaud::Backend> other = uniaud::MakeAlsaBackend();
    ASSERT_EQ(other->PutValue(0, pcm, 200, 0), 0);
    EXPECT_EQ(uniaud_mixer_get_value(0, pcm, 0), 200);
}

// The read-back asks on every tick whether the card changed. Each change is
// reported once, whoever made it; writes that change nothing and quiet
// times are not. The first query knows nothing of the time before it.
TEST_F(AlsaBackendTest, TheEventQueryReportsEachChangeOnce)
{
    UseDevice();
    const int32_t pcm = NumidOf("PCM Playback Volume");
    // With nothing known of the time before, the first query answers "changed", so that the caller
    // reads once.
    EXPECT_EQ(uniaud_mixer_query_events(0), 1) << "first query";
    EXPECT_EQ(uniaud_mixer_query_events(0), 0) << "quiet";

    std::unique_ptr<uniaud::Backend> other = uniaud::MakeAlsaBackend();
    ASSERT_EQ(other->PutValue(0, pcm, 200, 0), 0);
    EXPECT_EQ(uniaud_mixer_query_events(0), 1) << "changed elsewhere";
    EXPECT_EQ(uniaud_mixer_query_events(0), 0) << "reported already";
    // 200 is already the value, so the write succeeds but is no change and must not wake the
    // read-back.
    ASSERT_EQ(other->PutValue(0, pcm, 200, 0), 0);
    EXPECT_EQ(uniaud_mixer_query_events(0), 0) << "written elsewhere, unchanged";
    // The backend's own writes are reported like those of others.
    ASSERT_EQ(uniaud_mixer_put_value(0, pcm, 100, 0), 0);
    EXPECT_EQ(uniaud_mixer_query_events(0), 1) << "changed here";
    EXPECT_EQ(uniaud_mixer_query_events(0), 0);
}

// The events name the controls that changed: each once, in ascending
// order, whoever changed them. The first query knows nothing of what
// happened before it, and a quiet query names nothing to read.
TEST_F(AlsaBackendTest, TheEventsNameTheControlsThatChanged)
{
    UseDevice();
    const int32_t master = NumidOf("Master Playback Volume");
    const int32_t pcm = NumidOf("PCM Playback Volume");
    int32_t named[4] = {};
    EXPECT_EQ(uniaud_mixer_query_events(0), 1);
    EXPECT_LT(uniaud_mixer_changed_controls(0, named, 4), 0) << "the first query names nothing";

    std::unique_ptr<uniaud::Backend> other = uniaud::MakeAlsaBackend();
    ASSERT_EQ(other->PutValue(0, pcm, 200, 0), 0);
    ASSERT_EQ(other->PutValue(0, master, 10, 1), 0);
    // The third write touches the PCM volume again, on its other channel: three writes, but two
    // controls to name.
    ASSERT_EQ(other->PutValue(0, pcm, 201, 1), 0);
    EXPECT_EQ(uniaud_mixer_query_events(0), 1);
    ASSERT_EQ(uniaud_mixer_changed_controls(0, named, 4), 2);
    // The order is by numid, and min and max spare the test from knowing which of the two controls
    // comes first.
    EXPECT_EQ(named[0], std::min(master, pcm));
    EXPECT_EQ(named[1], std::max(master, pcm));
    // Two names do not fit into room for one, and the call fails instead of giving part of the
    // list. The list of the last query can be asked for more than once.
    EXPECT_EQ(uniaud_mixer_changed_controls(0, named, 1), -ENOENT) << "more than there is room for";

    ASSERT_EQ(other->PutValue(0, master, 11, 1), 0);
    EXPECT_EQ(uniaud_mixer_query_events(0), 1);
    // Each query replaces the list: the PCM volume was named after the one before and is absent
    // now.
    ASSERT_EQ(uniaud_mixer_changed_controls(0, named, 4), 1) << "what was reported before is not named again";
    EXPECT_EQ(named[0], master);

    EXPECT_EQ(uniaud_mixer_query_events(0), 0);
    // After a quiet query the answer is an error, not a count of 0, just as after the first query.
    EXPECT_LT(uniaud_mixer_changed_controls(0, named, 4), 0) << "a quiet query names nothing to read";
    EXPECT_EQ(uniaud_mixer_changed_controls(0, nullptr, 4), -EINVAL);
}

// A gone card cannot tell; once opened anew its events start afresh.
TEST_F(AlsaBackendTest, TheEventQueryOfAGoneCardFailsUntilItIsReopened)
{
    UseDevice();
    EXPECT_EQ(uniaud_mixer_query_events(0), 1);
    VanishNoticed();
    // This read finds the card gone; the query after it answers the same code.
    EXPECT_EQ(uniaud_mixer_get_value(0, 1, 0), -ENODEV);
    EXPECT_EQ(uniaud_mixer_query_events(0), -ENODEV);
    Reappear();
    ASSERT_EQ(uniaud_card_reopen(0), 0);
    // Nothing has changed on the card, yet the answer is 1, because the new handle starts without
    // any history.
    EXPECT_EQ(uniaud_mixer_query_events(0), 1) << "first query on the new handle";
    EXPECT_EQ(uniaud_mixer_query_events(0), 0);
}

// The query only tells the read-back to read: the read finds the card gone
// and is the call whose question the user is asked.
TEST_F(AlsaBackendTest, AnEventQueryThatFindsTheCardGoneLeavesThatToTheRead)
{
    UseDevice();
    const int32_t pcm = NumidOf("PCM Playback Volume");
    EXPECT_EQ(uniaud_mixer_query_events(0), 1);
    std::unique_ptr<uniaud::Backend> other = uniaud::MakeAlsaBackend();
    ASSERT_EQ(other->PutValue(0, pcm, 200, 0), 0);  // an event waits
    Vanish();
    EXPECT_LT(uniaud_mixer_query_events(0), 0);
    // Must be asked before the read below, since it is the read that sets this state; the failed
    // query has left it alone.
    EXPECT_EQ(uniaud_card_gone(0), 0);
    EXPECT_EQ(uniaud_mixer_get_value(0, pcm, 0), -ENODEV);
    EXPECT_EQ(uniaud_card_gone(0), 1);
}

// One write that must be refused. The control is looked up with index 0, and what names the row in
// the test's output.
struct RefusedCall {
    const char* what;
    const char* control;
    int32_t value;
    int32_t channel;
    int32_t expected;
};

// The values lie one step past each limit: the line volume runs from 0 to 31, so 32 and -1 fail,
// and the source has items 0 to 3, so 4 fails. A read-only control answers -EPERM although the
// value 0 is within its range.
const RefusedCall RefusedCalls[] = {
    {"right channel of a mono control", "Beep Playback Volume", 1, 1, -EINVAL},
    {"third channel of a stereo control", "Headphone Playback Volume", 1, 2, -EINVAL},
    {"negative channel", "Headphone Playback Volume", 1, -1, -EINVAL},
    {"value above the range", "Line Playback Volume", 32, 0, -EINVAL},
    {"value below the range", "Line Playback Volume", -1, 0, -EINVAL},
    {"item beyond the list", "Capture Source", 4, 0, -EINVAL},
    {"read-only control", "Headphone Jack", 0, 0, -EPERM},
};

TEST_F(AlsaBackendTest, RefusedCallsAnswerTheDriversErrorCode)
{
    UseDevice();
    for (const RefusedCall& c : RefusedCalls) {
        SCOPED_TRACE(c.what);
        const int32_t numid = NumidOf(c.control);
        // Channel 0 is read before and after the write, to show that a refusal leaves the value as
        // it was.
        const int32_t before = uniaud_mixer_get_value(0, numid, 0);
        EXPECT_EQ(uniaud_mixer_put_value(0, numid, c.value, c.channel), c.expected);
        EXPECT_EQ(uniaud_mixer_get_value(0, numid, 0), before);
    }
    // Reads hold to the same channel limits as writes: one channel for the beep, two for the
    // headphone.
    EXPECT_EQ(uniaud_mixer_get_value(0, NumidOf("Beep Playback Volume"), 1), -EINVAL);
    EXPECT_EQ(uniaud_mixer_get_value(0, NumidOf("Headphone Playback Volume"), 2), -EINVAL);
    EXPECT_EQ(uniaud_mixer_get_value(0, NumidOf("Headphone Playback Volume"), -1), -EINVAL);
}

TEST_F(AlsaBackendTest, DbScalesAreReadWhereTheControlHasOne)
{
    UseDevice();
    std::vector<uint32_t> tlv(64, 0);
    const int32_t master = NumidOf("Master Playback Volume");
    // -65.25 dB in steps of 0.75 dB, muting at the minimum.
    ASSERT_EQ(uniaud_mixer_get_tlv(0, master, tlv.data(), 64), 4);
    // The answer counts 32-bit words: type 1 for a dB scale, 8 bytes of data, the minimum in
    // hundredths of a dB, and the step with 0x10000 set for mute at the minimum. The 87 steps of
    // 0.75 dB make 65.25 dB, so the top of the range is 0 dB.
    EXPECT_EQ(std::vector<uint32_t>(tlv.begin(), tlv.begin() + 4),
              (std::vector<uint32_t>{1, 8, static_cast<uint32_t>(-6525), 75 | 0x10000}));
    // Four words do not fit into three, and the call says so instead of cutting the scale short.
    EXPECT_EQ(uniaud_mixer_get_tlv(0, master, tlv.data(), 3), -ENOSPC);
    // -ENXIO means that the control exists but has no scale; -ENOENT, on the next line, that there
    // is no such control.
    EXPECT_EQ(uniaud_mixer_get_tlv(0, NumidOf("Master Playback Switch"), tlv.data(), 64), -ENXIO);
    EXPECT_EQ(uniaud_mixer_get_tlv(0, uniaud_mixer_get_ctls_number(0) + 1, tlv.data(), 64), -ENOENT);
    EXPECT_EQ(uniaud_mixer_get_tlv(0, master, nullptr, 64), -EINVAL);
    EXPECT_EQ(uniaud_mixer_get_tlv(1, master, tlv.data(), 64), -ENODEV);
}

TEST_F(AlsaBackendTest, UnknownNumidsAndCardsAreRefused)
{
    UseDevice();
    const int32_t beyond = uniaud_mixer_get_ctls_number(0) + 1;
    snd_ctl_elem_value value{};
    // Zero, a negative number and the first one past the end: the lowest valid numid is 1.
    for (int32_t numid : {0, -3, beyond}) {
        SCOPED_TRACE(numid);
        EXPECT_EQ(uniaud_mixer_get_value(0, numid, 0), -ENOENT);
        EXPECT_EQ(uniaud_mixer_put_value(0, numid, 1, 0), -ENOENT);
        EXPECT_EQ(uniaud_mixer_get_ctl_val(0, numid, &value), -ENOENT);
    }
    for (int32_t card : {-1, 1}) {
        SCOPED_TRACE(card);
        EXPECT_EQ(uniaud_mixer_get_ctls_number(card), -ENODEV);
        // This call returns a pointer, so its failure shows as null and not as an error code.
        EXPECT_EQ(uniaud_mixer_get_ctl_list(card), nullptr);
        EXPECT_EQ(uniaud_mixer_get_value(card, 1, 0), -ENODEV);
        EXPECT_EQ(uniaud_mixer_put_value(card, 1, 1, 0), -ENODEV);
    }
}

TEST_F(AlsaBackendTest, OneNumidRefusingWritesFailsOnlyThere)
{
    // What follows the colon in the device name sets up the virtual card's faults. Without a
    // FAIL_CODE the answer is -EIO.
    UseDevice("korbello:FAIL_WRITE_NUMID=3");
    EXPECT_EQ(uniaud_mixer_put_value(0, 3, 20, 0), -EIO);
    // The refused 20 must not have reached the card, while numid 1 below takes the same value.
    EXPECT_EQ(uniaud_mixer_get_value(0, 3, 0), 58);
    EXPECT_EQ(uniaud_mixer_put_value(0, 1, 20, 0), 0);
    EXPECT_EQ(uniaud_mixer_get_value(0, 1, 0), 20);
}

TEST_F(AlsaBackendTest, ACardRefusingAllWritesAnswersItsCode)
{
    UseDevice("korbello:FAIL_WRITES=1,FAIL_CODE=-16");
    const int32_t count = uniaud_mixer_get_ctls_number(0);
    for (int32_t numid = 1; numid <= count; ++numid) {
        // Bit 2 is the write permission. Read-only controls are left out, because they refuse with
        // -EPERM on their own account.
        if (InfoOf(numid).access & 2u) {
            // The -16 in the device name is -EBUSY on Linux and must arrive unchanged.
            EXPECT_EQ(uniaud_mixer_put_value(0, numid, 0, 0), -EBUSY) << "numid " << numid;
        }
    }
    EXPECT_EQ(uniaud_mixer_get_value(0, 1, 0), 58);
}

TEST_F(AlsaBackendTest, ARefusedNumidFailsEveryCallOnIt)
{
    // -22 is -EINVAL on Linux. The fault covers information, reads and writes of numid 5, and the
    // neighbours 4 and 6 are asked at the end to show that it stays there.
    UseDevice("korbello:FAIL_NUMID=5,FAIL_CODE=-22");
    snd_ctl_elem_info info{};
    snd_ctl_elem_value value{};
    EXPECT_EQ(uniaud_mixer_get_ctl_info(0, 5, &info), -EINVAL);
    EXPECT_EQ(uniaud_mixer_get_ctl_val(0, 5, &value), -EINVAL);
    EXPECT_EQ(uniaud_mixer_get_value(0, 5, 0), -EINVAL);
    EXPECT_EQ(uniaud_mixer_put_value(0, 5, 1, 0), -EINVAL);
    EXPECT_EQ(uniaud_mixer_get_ctl_info(0, 4, &info), 0);
    EXPECT_EQ(uniaud_mixer_get_ctl_info(0, 6, &info), 0);
}

TEST_F(AlsaBackendTest, ACardThatVanishesIsGoneAndUntouchedUntilReopened)
{
    UseDevice();
    const int32_t count = uniaud_mixer_get_ctls_number(0);
    EXPECT_EQ(uniaud_card_gone(0), 0);
    EXPECT_STREQ(uniaud_card_device(0), "korbello");
    VanishNoticed();
    snd_ctl_elem_info info{};
    snd_ctl_elem_value value{};
    uniaud::snd_ctl_card_info card{};
    // The first call to meet the vanished card; from here on each call answers -ENODEV, or null
    // where it returns a pointer.
    EXPECT_EQ(uniaud_mixer_get_value(0, 1, 0), -ENODEV);
    EXPECT_EQ(uniaud_card_gone(0), 1);
    EXPECT_EQ(uniaud_mixer_put_value(0, 1, 1, 0), -ENODEV);
    EXPECT_EQ(uniaud_mixer_get_ctl_info(0, 2, &info), -ENODEV);
    EXPECT_EQ(uniaud_mixer_get_ctl_val(0, 2, &value), -ENODEV);
    EXPECT_EQ(uniaud_mixer_get_ctls_number(0), -ENODEV);
    EXPECT_EQ(uniaud_mixer_get_ctl_list(0), nullptr);
    // alsa-lib itself would still answer this on the old handle.
    EXPECT_EQ(uniaud_get_card_info(0, &card), -ENODEV);
    // Reopening fails while the device is away and leaves the card gone, so it can be tried again
    // later.
    EXPECT_EQ(uniaud_card_reopen(0), -ENODEV);
    EXPECT_EQ(uniaud_card_gone(0), 1);

    // The virtual card's old handle would answer again; a real one would
    // not, and neither does the backend before it has opened the device anew.
    Reappear();
    EXPECT_EQ(uniaud_mixer_get_value(0, 1, 0), -ENODEV);
    EXPECT_EQ(uniaud_card_reopen(0), 0);
    EXPECT_EQ(uniaud_card_gone(0), 0);
    // The same number of controls as before the card vanished: the list is there again after the
    // reopen.
    EXPECT_EQ(uniaud_mixer_get_ctls_number(0), count);
    EXPECT_EQ(uniaud_mixer_get_value(0, 1, 0), 58);
    EXPECT_EQ(uniaud_get_card_info(0, &card), 0);
}

TEST_F(AlsaBackendTest, ACardGoneAtStartIsCountedAndWaitsForAReopen)
{
    // Done before UseDevice, so the very first opening already fails.
    Vanish();
    UseDevice();
    // The card keeps its number although it did not open; card 0 is what the reopen below refers
    // to.
    EXPECT_EQ(uniaud_get_cards(), 1);
    uniaud::snd_ctl_card_info card{};
    EXPECT_EQ(uniaud_get_card_info(0, &card), -ENODEV);
    EXPECT_EQ(uniaud_card_gone(0), 1);
    EXPECT_EQ(uniaud_mixer_get_ctls_number(0), -ENODEV);
    EXPECT_EQ(uniaud_mixer_get_ctl_list(0), nullptr);
    EXPECT_EQ(uniaud_mixer_get_value(0, 1, 0), -ENODEV);
    Reappear();
    // The device being back changes nothing by itself; the reopen is what brings the card back.
    EXPECT_EQ(uniaud_mixer_get_value(0, 1, 0), -ENODEV);
    ASSERT_EQ(uniaud_card_reopen(0), 0);
    EXPECT_EQ(uniaud_get_card_info(0, &card), 0);
    EXPECT_STREQ(card.name, "Korbello Virtual Card");
    EXPECT_EQ(uniaud_mixer_get_value(0, 1, 0), 58);
}

TEST_F(AlsaBackendTest, OtherFailuresLeaveTheCardThere)
{
    UseDevice("korbello:FAIL_NUMID=5");
    EXPECT_EQ(uniaud_mixer_get_value(0, 5, 0), -EIO);
    // Channel 7 exists on neither control. Here the failure of the control itself comes first,
    // with -EIO, while the healthy numid 1 on the next line gets as far as the channel and answers
    // -EINVAL.
    EXPECT_EQ(uniaud_mixer_get_value(0, 5, 7), -EIO);
    EXPECT_EQ(uniaud_mixer_get_value(0, 1, 7), -EINVAL);
    EXPECT_EQ(uniaud_card_gone(0), 0);
    EXPECT_EQ(uniaud_mixer_get_value(0, 1, 0), 58);
    // A card number that does not exist is neither gone nor named.
    EXPECT_EQ(uniaud_card_gone(1), 0);
    EXPECT_STREQ(uniaud_card_device(1), "");
    EXPECT_EQ(uniaud_card_reopen(1), -ENODEV);
}

struct BadDevice {
    const char* device;
    int32_t expected;
};

void PrintTo(const BadDevice& bad, std::ostream* out)
{
    *out << bad.device;
}

// VirtualCardTest already brings the testing::Test base, so the parameter comes through
// WithParamInterface; TestWithParam would add a second such base.
class BadDeviceTest : public VirtualCardTest, public ::testing::WithParamInterface<BadDevice> {};

TEST_P(BadDeviceTest, IsOneCardAnsweringTheOpenError)
{
    UseDevice(GetParam().device);
    const int32_t code = GetParam().expected;
    // A named device counts as one card even when it does not open, and each call on it then
    // answers the code of the failed opening.
    EXPECT_EQ(uniaud_get_cards(), 1);
    uniaud::snd_ctl_card_info card{};
    snd_ctl_elem_info info{};
    snd_ctl_elem_value value{};
    EXPECT_EQ(uniaud_get_card_info(0, &card), code);
    EXPECT_EQ(uniaud_mixer_get_ctls_number(0), code);
    EXPECT_EQ(uniaud_mixer_get_ctl_list(0), nullptr);
    EXPECT_EQ(uniaud_mixer_get_ctl_info(0, 1, &info), code);
    EXPECT_EQ(uniaud_mixer_get_ctl_val(0, 1, &value), code);
    EXPECT_EQ(uniaud_mixer_get_value(0, 1, 0), code);
    EXPECT_EQ(uniaud_mixer_put_value(0, 1, 1, 0), code);
    // A device that does not open for another reason than an unplug is not
    // waited for.
    EXPECT_EQ(uniaud_card_gone(0), 0);
    EXPECT_STREQ(uniaud_card_device(0), GetParam().device);
}

std::string DeviceCaseName(const ::testing::TestParamInfo<BadDevice>& info)
{
    std::string name;
    // Other characters are not allowed in a test name: "hw:31" becomes "hw_31". The cast is needed
    // because isalnum is undefined for negative char values.
    for (const char* c = info.param.device; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// The two hardware numbers fail differently: 31 is simply not there, 99 is refused as invalid. The
// same holds for the virtual card, where an unknown parameter and a bad value for a known one give
// different codes.
INSTANTIATE_TEST_SUITE_P(Devices, BadDeviceTest,
                         ::testing::Values(BadDevice{"nosuchdevice", -ENOENT}, BadDevice{"hw:31", -ENOENT},
                                           BadDevice{"hw:99", -EINVAL}, BadDevice{"korbello:BOGUS=1", -ENOENT},
                                           BadDevice{"korbello:FAIL_CODE=abc", -EINVAL},
                                           BadDevice{"korbello:1:2:3:4:5", -EINVAL}),
                         DeviceCaseName);

TEST_F(AlsaBackendTest, AlsaMessagesGoToTheSinkAndNotToTheTerminal)
{
    std::vector<std::string> messages;
    // The sink refers to the local list, so it must be taken off again before the test ends, as
    // happens below.
    uniaud::SetAlsaErrorSink([&](const std::string& m) { messages.push_back(m); });
    ::testing::internal::CaptureStderr();
    UseDevice("nosuchdevice");
    EXPECT_EQ(uniaud_mixer_get_ctls_number(0), -ENOENT);
    uniaud::SetAlsaErrorSink(nullptr);
    // The same failure once more without a sink: the message must go nowhere, neither to the
    // terminal nor to the list, which holds the one from the first round.
    UseDevice("nosuchdevice");
    EXPECT_EQ(uniaud_mixer_get_ctls_number(0), -ENOENT);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("ALSA lib "), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("Invalid CTL nosuchdevice"), std::string::npos) << messages[0];
}

TEST_F(AlsaBackendTest, ASinkThatThrowsDoesNotStopTheCall)
{
    // alsa-lib reports errors from C code, which an exception must not pass through. The call has
    // to finish and answer its own code.
    uniaud::SetAlsaErrorSink([](const std::string&) { throw std::runtime_error("sink full"); });
    UseDevice("nosuchdevice");
    EXPECT_EQ(uniaud_mixer_get_ctls_number(0), -ENOENT);
}

TEST_F(AlsaBackendTest, WithoutCardsOrDeviceThereIsNoCardZero)
{
    if (std::filesystem::exists("/dev/snd/controlC0"))
        GTEST_SKIP() << "this machine has a sound card";
    // The environment is settled before the backend is made, so it finds no device named, whenever
    // it looks.
    unsetenv("KORBELLO_CTL");
    // Nor the virtual card's configuration.
    setenv("ALSA_CONFIG_PATH", "/usr/share/alsa/alsa.conf", 1);
    uniaud::InstallBackend(uniaud::MakeAlsaBackend());
    EXPECT_EQ(uniaud_get_cards(), 0);
    uniaud::snd_ctl_card_info card{};
    EXPECT_EQ(uniaud_get_card_info(0, &card), -ENODEV);
    EXPECT_EQ(uniaud_mixer_get_ctls_number(0), -ENODEV);
    EXPECT_EQ(uniaud_mixer_get_ctl_list(0), nullptr);
    EXPECT_EQ(uniaud_mixer_get_value(0, 1, 0), -ENODEV);
}

TEST_F(AlsaBackendTest, TheVersionIsTheDriversElseTheLibrarys)
{
    UseDevice();
    std::ifstream proc("/proc/asound/version");
    const std::string text{std::istreambuf_iterator<char>(proc), std::istreambuf_iterator<char>()};
    // The iterators read from the stream's buffer and leave the stream's state alone, so proc
    // still tells whether the file could be opened, even after reading to its end.
    const int32_t expected =
        proc ? uniaud::ParseAlsaVersion(text) : uniaud::ParseAlsaVersion(snd_asoundlib_version());
    // Versions are major * 100 + minor, so 1.2 is 102. The check also keeps the comparison below
    // from passing on two equal error codes.
    EXPECT_GT(expected, 100);
    EXPECT_EQ(uniaud_get_version(), expected);
}

struct VersionText {
    const char* text;
    int32_t expected;
};

TEST(ParseAlsaVersion, TakesTheFirstMajorAndMinor)
{
    // The first number directly followed by a dot and another number counts: in "Version 10, build
    // 3.4" the 10 is passed over and the answer is 304. A third number is ignored, so 1.2.8 and
    // 1.2.10 both give 102. "7." has no minor part, and a major part too large for the type is
    // refused instead of wrapping round.
    const VersionText cases[] = {
        {"Advanced Linux Sound Architecture Driver Version k6.1.0.\n", 601},
        {"Advanced Linux Sound Architecture Driver Version 1.0.25.", 100},
        {"1.2.8", 102},
        {"1.2.10", 102},
        {"2.15", 215},
        {"Version 10, build 3.4", 304},
        {"no digits here", -EINVAL},
        {"7.", -EINVAL},
        {"", -EINVAL},
        {"99999999999.1", -EINVAL},
    };
    for (const VersionText& c : cases)
        EXPECT_EQ(uniaud::ParseAlsaVersion(c.text), c.expected) << c.text;
}

}  // namespace

namespace {

// Cards by id, as the backend lists them without KORBELLO_CTL.
std::vector<std::string> ListedIds()
{
    std::vector<std::string> ids;
    for (int32_t card = 0; card < uniaud_get_cards(); ++card) {
        uniaud::snd_ctl_card_info info{};
        // A card that does not answer still takes its place as "?", so positions in the list
        // remain card numbers.
        ids.push_back(uniaud_get_card_info(card, &info) == 0 ? std::string(info.id) : "?");
    }
    return ids;
}

TEST_F(AlsaBackendTest, WhereTheVirtualCardIsConfiguredEachBlockOfItsCardFileIsACard)
{
    if (std::filesystem::exists("/dev/snd/controlC0"))
        GTEST_SKIP() << "this machine has a sound card, listed first";
    unsetenv("KORBELLO_CTL");
    // A new backend is installed after each change of the configuration in this test, so each list
    // starts from a fresh look at the cards.
    uniaud::InstallBackend(uniaud::MakeAlsaBackend());
    EXPECT_EQ(ListedIds(), std::vector<std::string>{"Korbello"}) << "the built-in card";

    UseCardFile(CardsDirectory + "/usb-focusrite-scarlett-plus-hda-3cards.state");
    uniaud::InstallBackend(uniaud::MakeAlsaBackend());
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"NVidia", "USB", "PCH"}));
    // Cards are numbered in the order of the list, and each can be opened by its id: number 1 is
    // the block with the id USB.
    EXPECT_STREQ(uniaud_card_device(1), "korbello:CARD_ID=USB");
    EXPECT_EQ(uniaud_rescan_cards(), 3) << "a look for new cards finds the same";
    // Different counts show that the two numbers really lead to two different cards.
    EXPECT_GT(uniaud_mixer_get_ctls_number(1), uniaud_mixer_get_ctls_number(0));

    UseCardFile(CardsDirectory + "/usb-focusrite-scarlett-plus-hda-3cards.state", "PCH");
    uniaud::InstallBackend(uniaud::MakeAlsaBackend());
    EXPECT_EQ(ListedIds(), std::vector<std::string>{"PCH"}) << "the block named alone";
}

TEST_F(AlsaBackendTest, TheDeviceNamedIsTheOnlyCardWhateverElseIsConfigured)
{
    UseCardFile(CardsDirectory + "/usb-focusrite-scarlett-plus-hda-3cards.state");
    UseDevice("korbello:CARD_ID=PCH");
    EXPECT_EQ(ListedIds(), std::vector<std::string>{"PCH"});
    // Looking for new cards must not bring in the other two blocks of the file.
    EXPECT_EQ(uniaud_rescan_cards(), 1);
}

// One way of getting -ENODEV from a control: the device with its faults, whether the card
// vanishes, and whether it must count as gone afterwards.
struct NoDeviceCase {
    const char* what;
    const char* device;
    bool vanish;
    int cardInformation;  // what the card's information answers; 0 as alsa-lib does
    bool gone;
};

void PrintTo(const NoDeviceCase& c, std::ostream* os)
{
    *os << c.what;
}

class NoDeviceAnswer : public AlsaBackendTest, public ::testing::WithParamInterface<NoDeviceCase> {};

// -ENODEV from one control while the card answers is that control's
// failure; only a card that no longer opens, or whose information fails
// the same way, is gone. Its information failing otherwise says nothing.
TEST_P(NoDeviceAnswer, MeansAGoneCardOnlyWhenTheCardItselfIsGone)
{
    const NoDeviceCase& c = GetParam();
    UseDevice(c.device);
    // Control 17 has to exist, otherwise the refusal below would be -ENOENT and prove nothing
    // about a gone card.
    ASSERT_GT(uniaud_mixer_get_ctls_number(0), 17);
    if (c.vanish)
        VanishNoticed();
    // Set up after the device has answered, so the fault bears on the calls below, and kept as a
    // named object until the test ends.
    const CardInformationFault information(c.cardInformation);
    uniaud::snd_ctl_elem_info info{};
    EXPECT_EQ(uniaud_mixer_get_ctl_info(0, 17, &info), -ENODEV);
    EXPECT_EQ(uniaud_mixer_put_value(0, 1, 10, 0), -ENODEV);
    EXPECT_EQ(uniaud_card_gone(0), c.gone ? 1 : 0);
    // Numid 3 has no fault of its own, so its answer tells the two states apart: it works while
    // the card is there and fails with the rest once it is gone.
    EXPECT_EQ(uniaud_mixer_get_ctl_info(0, 3, &info), c.gone ? -ENODEV : 0) << "another control";
}

// -19 is -ENODEV on Linux, the code an unplugged card gives as well, here from one control and one
// write on a card that is present.
constexpr const char* OneControlFails = "korbello:FAIL_NUMID=17,FAIL_WRITE_NUMID=1,FAIL_CODE=-19";

// The first three cases share the same device and differ in the card's information alone:
// answering or failing with -EIO leaves the card there, while -ENODEV makes it gone. In the last
// one the card itself is away and no fault is needed.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoDeviceAnswer,
    ::testing::Values(NoDeviceCase{"one control and one write fail", OneControlFails, false, 0, false},
                      NoDeviceCase{"one control fails and the information errs", OneControlFails, false, -EIO, false},
                      NoDeviceCase{"one control fails and the information has no device", OneControlFails, false,
                                   -ENODEV, true},
                      NoDeviceCase{"the card vanished", "korbello", true, 0, true}),
    [](const auto& info) { return CaseName(info.param.what); });

}  // namespace
