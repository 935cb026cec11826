// The controls no channel shows: which become strips, how they are read,
// and how the read-back treats their strips.

#include "engine/OtherControls.h"
#include "engine/OtherStrip.h"

#include "FakeDriver.h"
#include "RecordingHost.h"
#include "engine/ControlDiscovery.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cerrno>

using uniaud::Call;
using uniaud::ElemAccessRead;
using uniaud::ElemTypeBoolean;
using uniaud::ElemTypeEnumerated;
using uniaud::ElemTypeInteger;
using uniaud::FakeControl;

// Stands outside the unnamed namespace because GoogleTest looks PrintTo up in the namespace of
// OtherControl; a failed list comparison then shows readable controls.
void PrintTo(const OtherControl& c, std::ostream* os)
{
    *os << "{" << c.id << " '" << c.name << "' iface " << c.iface << " index " << c.index << " kind "
        << static_cast<int>(c.kind) << (c.readOnly ? " read-only" : "") << " " << c.min << ".." << c.max << "/"
        << c.step << " items";
    for (const std::string& item : c.items)
        *os << " " << item;
    *os << " values";
    for (int32_t v : c.values)
        *os << " " << v;
    *os << "}";
}

namespace {

constexpr int32_t IfaceCard = 0;
constexpr int32_t IfacePcm = 3;
constexpr int32_t TypeBytes = 4;
constexpr int32_t TypeIec958 = 5;

// Braced initialisers run left to right, so the size of `values` is taken before the vector is
// moved from; the fields must keep that order. The range stays 0..0, as the items take its place.
FakeControl Choice(std::string name, std::vector<std::string> items, std::vector<int32_t> values = {0})
{
    return {.name = std::move(name), .type = ElemTypeEnumerated, .count = static_cast<int32_t>(values.size()),
            .min = 0, .max = 0, .values = std::move(values), .items = std::move(items)};
}

FakeControl Boolean(std::string name, std::vector<int32_t> values = {1})
{
    return {.name = std::move(name), .type = ElemTypeBoolean, .count = static_cast<int32_t>(values.size()),
            .min = 0, .max = 1, .values = std::move(values)};
}

// Takes the control by value, so the change is made to a copy. The interface can be set as well,
// for controls such as a jack that sit outside the mixer interface.
FakeControl ReadOnly(FakeControl control, int32_t iface = uniaud::ElemIfaceMixer)
{
    control.access = ElemAccessRead;
    control.iface = iface;
    return control;
}

class OtherControlsTest : public ::testing::Test {
protected:
    FakeDriver driver;
    RecordingHost host;

    // Goes from driver to strips in three steps: BuildControlsList fills `mixer` and, through its
    // last argument, `card` with controls from outside the mixer interface; OtherControlsOf picks
    // those that no channel shows; ReadOtherControls fills in item names and values and takes out
    // controls it cannot read. The returned list may therefore be shorter than the one picked.
    OtherControlList Strips()
    {
        MixerControlList mixer;
        MixerControlList card;
        BuildControlsList(0, static_cast<int32_t>(driver->controls.size()), mixer, host, &card);
        OtherControlList others = OtherControlsOf(mixer, card);
        ReadOtherControls(0, others, host);
        return others;
    }
};

TEST_F(OtherControlsTest, EachControlNoChannelShowsGetsAStripOfItsKind)
{
    driver->Add({.name = "Master Playback Volume", .count = 2, .values = {3, 4}});
    driver->Add(Boolean("Master Playback Switch"));
    driver->Add({.name = "Capture Volume"});   // a channel of "Show capture channels"
    driver->Add(Boolean("Capture Switch"));    // and its switch
    driver->Add({.name = "Mic Boost Volume"});  // a channel of "Show all volumes"
    const int32_t source = driver->Add(Choice("Input Source", {"Mic", "Line", "CD"}, {2, 1}));
    // No volume goes with this switch, so no channel shows it and it gets a strip; "Master
    // Playback Switch" above belongs to its volume's channel.
    const int32_t iec = driver->Add(Boolean("IEC958 Playback Switch", {0}));
    const int32_t bass = driver->Add({.name = "Bass Boost", .count = 3, .min = -4, .max = 4, .values = {-2, 1, 3}});
    // A read-only boolean becomes a lamp, whereas the read-only enumerated control after it stays
    // a choice marked `readOnly`.
    const int32_t jack = driver->Add(ReadOnly(Boolean("Headphone Jack", {1}), IfaceCard));
    const int32_t mode = driver->Add(ReadOnly(Choice("Clock Source", {"Internal", "S/PDIF"}, {1})));
    driver->Add(ReadOnly({.name = "Playback Channel Map", .count = 2}, IfacePcm));
    driver->Add({.name = "IEC958 Playback Default", .type = TypeIec958});
    driver->Add({.name = "ELD", .type = TypeBytes});
    // Ten values are offered, and the strip is to hold MaxOtherValues of them.
    const int32_t dmic = driver->Add(Boolean("Dmic0 Capture Switch", std::vector<int32_t>(10, 1)));

    const OtherControlList strips = Strips();
    EXPECT_TRUE(host.log.empty());
    constexpr int32_t Mixer = uniaud::ElemIfaceMixer;
    // Strips come in the order of control numbers, although they are picked from two lists: the
    // jack, number 9 and from outside the mixer interface, stands between the level, 8, and the
    // choice, 10.
    const OtherControlList expected = {
        {.id = source, .name = "Input Source", .iface = Mixer, .kind = OtherKind::Choice, .items = {"Mic", "Line", "CD"},
         .values = {2, 1}},
        {.id = iec, .name = "IEC958 Playback Switch", .iface = Mixer, .kind = OtherKind::Switch, .max = 1, .step = 1,
         .values = {0}},
        {.id = bass, .name = "Bass Boost", .iface = Mixer, .kind = OtherKind::Level, .min = -4, .max = 4, .step = 1,
         .values = {-2, 1}},
        {.id = jack, .name = "Headphone Jack", .iface = IfaceCard, .kind = OtherKind::Lamp, .readOnly = true, .max = 1,
         .step = 1, .values = {1}},
        {.id = mode, .name = "Clock Source", .iface = Mixer, .kind = OtherKind::Choice, .readOnly = true,
         .items = {"Internal", "S/PDIF"}, .values = {1}},
        {.id = dmic, .name = "Dmic0 Capture Switch", .iface = Mixer, .kind = OtherKind::Switch, .max = 1, .step = 1,
         .values = std::vector<int32_t>(MaxOtherValues, 1)},
    };
    EXPECT_EQ(strips, expected);
}

TEST_F(OtherControlsTest, ACardWithoutSuchControlsHasNoStrips)
{
    driver->Add({.name = "Master Playback Volume"});
    driver->Add(Boolean("Master Playback Switch"));
    EXPECT_TRUE(Strips().empty());
}

TEST_F(OtherControlsTest, AControlThatCannotBeReadIsLeftOutAndAnUnnamedItemKeepsItsNumber)
{
    driver->Add(Choice("Input Source", {"Mic", "Line"}, {1}));
    const int32_t broken = driver->Add(Boolean("Loopback Mixing"));
    driver->Fail(Call::ReadValue, -EIO, broken);
    // The 1 is the numid of "Input Source", the first control added, so both of its item names
    // fail.
    driver->Fail(Call::GetItemName, -EIO, 1);

    const OtherControlList strips = Strips();
    ASSERT_EQ(strips.size(), 1u);
    // Each unread name is replaced by its number, which keeps the list's length, so value 1 still
    // selects the second entry.
    EXPECT_EQ(strips[0].items, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(ItemNameOf(strips[0], 1), "1");
    // While strips are being built, failures go to the log only; the user is not asked.
    EXPECT_EQ(host.log, (std::vector<std::string>{"Item 0 of Input Source: error $FFFFFFFB",
                                                  "Item 1 of Input Source: error $FFFFFFFB",
                                                  "Left out Loopback Mixing: Ch:0 error $FFFFFFFB"}));
    EXPECT_TRUE(host.questions.empty());
}

TEST(OtherControls, OnlyAnOffSwitchIsOutOfUseAndTheIndexIsPartOfTheName)
{
    EXPECT_FALSE(OtherInUse({.kind = OtherKind::Switch, .values = {0, 0}}));
    EXPECT_TRUE(OtherInUse({.kind = OtherKind::Switch, .values = {0, 1}}));
    EXPECT_TRUE(OtherInUse({.kind = OtherKind::Choice, .values = {0}}));
    EXPECT_TRUE(OtherInUse({.kind = OtherKind::Lamp, .values = {0}}));
    EXPECT_EQ(ShownNameOf({.name = "Line Jack", .index = 1}), "Line Jack1");
    EXPECT_EQ(ShownNameOf({.name = "Line Jack", .index = 0}), "Line Jack");
    EXPECT_EQ(ItemNameOf({.items = {"A", "B"}}, 1), "B");
    // A value beyond the items is shown as its number instead of indexing past the end.
    EXPECT_EQ(ItemNameOf({.items = {"A", "B"}}, 7), "7");
}

// A strip of the read-back's own, as the window's choice, switch or lamp is.
class FakeOtherStrip : public OtherStrip {
public:
    FakeOtherStrip(int32_t id, OtherKind kind, bool readOnly, std::vector<int32_t> values)
        : id_(id), kind_(kind), readOnly_(readOnly), values(std::move(values)) {}
    int32_t ControlId() const override { return id_; }
    OtherKind Kind() const override { return kind_; }
    bool ReadOnly() const override { return readOnly_; }
    int32_t ValueCount() const override { return static_cast<int32_t>(values.size()); }
    // The index is not checked, so `channel` has to be from 0 to ValueCount() - 1.
    int32_t Value(int32_t channel) const override { return values[static_cast<std::size_t>(channel)]; }
    // Only stores the value and tells no host or driver; a change on the card in these tests thus
    // comes from RefreshOtherStrip.
    void SetValue(int32_t channel, int32_t value) override { values[static_cast<std::size_t>(channel)] = value; }

private:
    int32_t id_;
    OtherKind kind_;
    bool readOnly_;

public:
    std::vector<int32_t> values;
};

// `strip` and `card` hold one value per channel before the refresh, the two `After` lists what
// both hold when it is done. `cardAfter` needs at least one entry, as the test reads its first
// without a check.
struct RefreshCase {
    const char* what;
    OtherKind kind;
    bool readOnly;
    bool masterMode;
    std::vector<int32_t> strip;
    std::vector<int32_t> card;
    std::vector<int32_t> stripAfter;
    std::vector<int32_t> cardAfter;
};

void PrintTo(const RefreshCase& c, std::ostream* os)
{
    *os << c.what;
}

class OtherRefresh : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(OtherRefresh, FollowsTheCardOrWinsInMasterMode)
{
    const RefreshCase& c = GetParam();
    FakeDriver driver;
    const bool choice = c.kind == OtherKind::Choice;
    FakeControl control = choice ? Choice("Input Source", {"Mic", "Line", "CD"}, c.card) : Boolean("Jack", c.card);
    if (c.readOnly)
        control = ReadOnly(control);
    const int32_t id = driver->Add(control);
    RecordingHost host;
    FakeOtherStrip strip(id, c.kind, c.readOnly, c.strip);
    RefreshOtherStrip(strip, c.masterMode, 0, host);
    EXPECT_EQ(strip.values, c.stripAfter);
    EXPECT_EQ(driver->ValueOf(id, 0), c.cardAfter[0]);
    if (c.cardAfter.size() > 1) {
        EXPECT_EQ(driver->ValueOf(id, 1), c.cardAfter[1]);
    }
    EXPECT_TRUE(host.questions.empty());
}

// In master mode the strip's values win: strip {0, 0} against card {2, 1} leaves 0 and 0 on both.
// Read-only controls follow the card even then, as they cannot be written: the lamp goes from 0 to
// 1 with master mode on.
INSTANTIATE_TEST_SUITE_P(
    Cases, OtherRefresh,
    ::testing::Values(RefreshCase{"choice follows", OtherKind::Choice, false, false, {0, 0}, {2, 1}, {2, 1}, {2, 1}},
                      RefreshCase{"choice wins", OtherKind::Choice, false, true, {0, 0}, {2, 1}, {0, 0}, {0, 0}},
                      RefreshCase{"read-only choice follows", OtherKind::Choice, true, true, {0}, {2}, {2}, {2}},
                      RefreshCase{"switch follows", OtherKind::Switch, false, false, {1, 1}, {0, 1}, {0, 1}, {0, 1}},
                      RefreshCase{"switch wins", OtherKind::Switch, false, true, {1, 1}, {0, 0}, {1, 1}, {1, 1}},
                      RefreshCase{"lamp follows", OtherKind::Lamp, true, true, {0}, {1}, {1}, {1}},
                      RefreshCase{"agreeing", OtherKind::Choice, false, true, {1}, {1}, {1}, {1}}),
    [](const ::testing::TestParamInfo<RefreshCase>& info) {
        std::string name = info.param.what;
        // Test names may hold only letters, digits and underscores, so "read-only choice follows"
        // becomes read_only_choice_follows. The cast matters because isalnum is undefined for
        // negative char values.
        std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

TEST(OtherRefreshFailures, AskAsAChannelsReadsDo)
{
    FakeDriver driver;
    const int32_t source = driver->Add(Choice("Input Source", {"Mic", "Line"}, {0, 0}));
    const int32_t iec = driver->Add(Boolean("IEC958 Playback Switch", {1}));
    driver->Fail(Call::ReadValue, -EIO, source);
    driver->Fail(Call::ReadValue, -EINVAL, iec);
    RecordingHost host;
    FakeOtherStrip choice(source, OtherKind::Choice, false, {1, 1});
    FakeOtherStrip toggle(iec, OtherKind::Switch, false, {0});
    RefreshOtherStrip(choice, true, 0, host);
    RefreshOtherStrip(toggle, true, 0, host);
    // The choice has two channels and asks for each, RC12 then RC15; the switch has one and asks
    // with RC03. EIO is 5 and EINVAL 22, hence FFFFFFFB and FFFFFFEA.
    EXPECT_EQ(host.questions, (std::vector<std::string>{"RC12: uniaud_mixer_get_value: error $FFFFFFFB",
                                                        "RC15: uniaud_mixer_get_value: error $FFFFFFFB",
                                                        "RC03: uniaud_mixer_get_value: error $FFFFFFEA"}));
    // The log shows the failed read's code in place of the value: -EIO is -5.
    EXPECT_EQ(host.log.front(), "RC11: VolId:1  Ch:0  VolVal = -5");
    EXPECT_EQ(choice.values, (std::vector<int32_t>{1, 1})) << "nothing read, nothing changed";
}

TEST(OtherRefreshFailures, AFailedWriteAsksAsAChannelsWriteDoes)
{
    FakeDriver driver;
    const int32_t source = driver->Add(Choice("Input Source", {"Mic", "Line"}, {0}));
    const int32_t iec = driver->Add(Boolean("IEC958 Playback Switch", {1}));
    driver->Fail(Call::PutValue, -EBUSY);
    RecordingHost host;
    // Each strip differs from its card value, 1 against 0 and 0 against 1, so master mode has
    // something to write. The choice then fails in the volume write (WVC3), the switch in the
    // switch write (WSC3).
    FakeOtherStrip choice(source, OtherKind::Choice, false, {1});
    FakeOtherStrip toggle(iec, OtherKind::Switch, false, {0});
    RefreshOtherStrip(choice, true, 0, host);
    RefreshOtherStrip(toggle, true, 0, host);
    EXPECT_EQ(host.questions, (std::vector<std::string>{"WVC3: uniaud_mixer_put_value: error $FFFFFFF0",
                                                        "WSC3: uniaud_mixer_put_value: error $FFFFFFF0"}));
}

}  // namespace
