// The mixer of one card through its own interface, on the driver's test
// double: what a wake of the card asks for, which card a choice turns to
// and what it stores, and what is kept of a card that goes and put back
// when it returns.

#include "mixer/CardMixer.h"

#include "CaseName.h"
#include "FakeBackend.h"
#include "FakeStrip.h"
#include "RecordingHost.h"
#include "TempDir.h"
#include "settings/CardSnapshots.h"
#include "settings/IniFile.h"
#include "uniaud/uniaud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

namespace {

using uniaud::Call;
using uniaud::FakeControl;

constexpr int32_t MasterVolume = 1;
constexpr int32_t MasterSwitch = 2;

// The environment names a card for the run, as KORBELLO_CTL does, until
// the end of the scope.
class FixedCard {
public:
    FixedCard() { setenv("KORBELLO_CTL", "hw:7", 1); }
    ~FixedCard() { unsetenv("KORBELLO_CTL"); }
    FixedCard(const FixedCard&) = delete;
    FixedCard& operator=(const FixedCard&) = delete;
};

bool HasSection(const IniFile& ini, const std::string& name)
{
    const std::vector<std::string> names = ini.SectionNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

class CardMixerTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        unsetenv("KORBELLO_CTL");
        auto backend = std::make_unique<uniaud::FakeBackend>();
        card = backend.get();
        uniaud::InstallBackend(std::move(backend));
        card->Add(FakeControl{.name = "Master Playback Volume", .count = 2, .max = 87, .values = {60, 60}});
        card->Add(FakeControl{.name = "Master Playback Switch", .type = 1, .count = 2, .max = 1, .values = {1, 1}});
    }

    void TearDown() override
    {
        uniaud::InstallBackend(nullptr);
        TempDirTest::TearDown();
    }

    // A second card, "USB", beside the test double's "Fake".
    void AddSecondCard()
    {
        uniaud::snd_ctl_card_info second{};
        std::strcpy(second.id, "USB");
        std::strcpy(second.name, "USB Audio");
        second.card = 1;
        card->cardInfos.push_back(second);
    }

    // Set-up as the window does it, the card read and its channels paired.
    void StartOn(const std::string& chosenId = "")
    {
        mixer.QueryDriver(chosenId, CardFixedByEnvironment());
        mixer.ReadControlCount();
        mixer.LogCards();
        mixer.BuildControlsList();
        mixer.BuildVolumeControlsList();
    }

    // A strip showing Master as the window would, at `shown`.
    std::unique_ptr<FakeStrip> MasterStrip(int32_t shown)
    {
        auto strip = std::make_unique<FakeStrip>(
            window, FakeStrip::Setup{.volId = MasterVolume, .swId = MasterSwitch, .hasSwitch = true, .stereo = true,
                                     .max = 87});
        strip->SetActive(true);
        strip->SetLeftPos(shown);
        strip->SetRightPos(shown);
        return strip;
    }

    uniaud::FakeBackend* card = nullptr;
    RecordingHost window;
    CardMixer mixer{window};
};

TEST_F(CardMixerTest, KnowsWhatTheDriverToldAndTheCardInUse)
{
    AddSecondCard();
    StartOn();
    const DriverFacts facts = mixer.Facts();
    EXPECT_EQ(facts.driverVersion, 109);
    EXPECT_EQ(facts.cardCount, 2);
    EXPECT_EQ(facts.cardNumber, 0);
    EXPECT_EQ(facts.controlCount, 2);
    EXPECT_EQ(mixer.CardShownName(), "Fake Card") << "the card in use's name, not the last card asked";
    ASSERT_EQ(mixer.Channels().size(), 1u);
    EXPECT_FALSE(mixer.NothingToShow());
}

struct WakeCase {
    const char* what;
    int32_t eventAnswer;
    WakeAnswer answer;
};

void PrintTo(const WakeCase& c, std::ostream* os)
{
    *os << c.what << " (the query answers " << c.eventAnswer << ")";
}

class Wake : public CardMixerTest, public ::testing::WithParamInterface<WakeCase> {};

// An error of the event query must not leave the card unread: the pass
// runs and the timer reads it from then on.
TEST_P(Wake, AsksForWhatTheEventQueryTells)
{
    StartOn();
    card->eventAnswer = GetParam().eventAnswer;
    EXPECT_EQ(mixer.EventsArrived(), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Cases, Wake,
                         ::testing::Values(WakeCase{"no event after all", 0, WakeAnswer::Nothing},
                                           WakeCase{"a change", 1, WakeAnswer::Pass},
                                           WakeCase{"an error of the query", -EIO, WakeAnswer::PassThenPoll},
                                           WakeCase{"a driver without events", -ENOSYS, WakeAnswer::PassThenPoll}),
                         [](const auto& info) { return CaseName(info.param.what); });

TEST_F(CardMixerTest, TheCardInUseIsChosenAgainOnlyOnceItWent)
{
    AddSecondCard();
    StartOn();
    EXPECT_TRUE(mixer.InUse(0));
    EXPECT_FALSE(mixer.InUse(1));
    auto strip = MasterStrip(40);
    mixer.Lose({strip.get()});
    EXPECT_FALSE(mixer.InUse(0)) << "choosing the card that was unplugged must build it anew";
}

// The menu lists what the session offers: an unplugged card in use stays
// there, checked, under its id; another that does not answer is left out.
TEST_F(CardMixerTest, TheUnpluggedCardInUseStaysInTheChoices)
{
    AddSecondCard();
    StartOn();
    card->present = false;
    const std::vector<CardChoice> choices = mixer.Session().Choices();
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].card, 0);
    EXPECT_TRUE(choices[0].inUse);
    EXPECT_EQ(choices[0].caption, "Fake");
}

TEST_F(CardMixerTest, AChoiceTradesTheSnapshotsAndIsRemembered)
{
    AddSecondCard();
    StartOn();
    IniFile ini(PathOf());
    ini.WriteString("VolumeCtrl0", "VolName", "Master Playback Volume");
    mixer.Choose(1, ini);
    EXPECT_EQ(mixer.Card(), 1);
    EXPECT_EQ(ReadChosenCard(ini), "USB");
    EXPECT_EQ(ini.ReadString("Fake.VolumeCtrl0", "VolName", ""), "Master Playback Volume");
    EXPECT_FALSE(HasSection(ini, "VolumeCtrl0"));
}

TEST_F(CardMixerTest, AChoiceInARunOfAFixedCardLeavesTheRememberedCard)
{
    AddSecondCard();
    IniFile ini(PathOf());
    StoreChosenCard(ini, "PCH");
    const FixedCard fixed;
    StartOn("PCH");
    mixer.Choose(1, ini);
    EXPECT_EQ(mixer.Card(), 1);
    EXPECT_EQ(ReadChosenCard(ini), "PCH");
}

TEST_F(CardMixerTest, AFixedCardBorrowsTheChosenCardsSnapshotForItsRunAndGivesItBack)
{
    IniFile ini(PathOf());
    StoreChosenCard(ini, "PCH");
    ini.WriteString("VolumeCtrl0", "VolName", "Master Playback Volume");
    const FixedCard fixed;
    StartOn("PCH");
    mixer.LendSnapshotSections(ini, true);
    EXPECT_EQ(ini.ReadString("PCH.VolumeCtrl0", "VolName", ""), "Master Playback Volume");
    mixer.LendSnapshotSections(ini, false);
    EXPECT_EQ(ini.ReadString("VolumeCtrl0", "VolName", ""), "Master Playback Volume");
    EXPECT_FALSE(HasSection(ini, "PCH.VolumeCtrl0"));
    EXPECT_EQ(ReadChosenCard(ini), "PCH");
}

// Normal mode takes the returned card's values, master mode puts back those
// the window showed when it went.
class Return : public CardMixerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Return, PutsBackTheShownValuesOnlyInMasterMode)
{
    const bool masterMode = GetParam();
    StartOn();
    mixer.SetMasterMode(masterMode);
    auto strip = MasterStrip(40);
    mixer.Lose({strip.get()});
    mixer.ForgetChannels();
    card->present = false;
    EXPECT_FALSE(mixer.LookForCard());
    EXPECT_TRUE(mixer.Presence().Gone());

    card->present = true;
    card->controls[MasterVolume - 1].values = {10, 10};
    ASSERT_TRUE(mixer.LookForCard());
    IniFile ini(PathOf());
    ASSERT_TRUE(mixer.TakeBack(ini));
    EXPECT_FALSE(mixer.Presence().Gone());
    EXPECT_EQ(card->ValueOf(MasterVolume, 0), masterMode ? 40 : 10);
    EXPECT_EQ(mixer.Channels().front().VolumeValue[0], masterMode ? 40 : 10);
}

INSTANTIATE_TEST_SUITE_P(Modes, Return, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Master" : "Normal"; });

// Only the device's absence keeps a card away: one that opens again and
// lists its controls but cannot tell its id is taken back in its slot.
TEST_F(CardMixerTest, ACardBackWhoseInformationFailsIsTakenBackInItsSlot)
{
    StartOn();
    mixer.Lose({});
    card->present = false;
    EXPECT_FALSE(mixer.LookForCard());

    card->present = true;
    card->Fail(Call::GetCardInfo, -EIO);
    EXPECT_TRUE(mixer.LookForCard());
    EXPECT_EQ(mixer.Card(), 0);
}

TEST_F(CardMixerTest, ACardGoneAgainBeforeItWasReadIsStillWaitedFor)
{
    StartOn();
    mixer.Lose({});
    card->Fail(Call::GetControlInfo, -ENODEV);
    IniFile ini(PathOf());
    EXPECT_FALSE(mixer.TakeBack(ini));
    EXPECT_TRUE(mixer.Presence().Gone());
}

TEST_F(CardMixerTest, TheSaveThatFindsTheCardGoneKeepsWhatTheStripsShow)
{
    StartOn();
    auto strip = MasterStrip(33);
    card->present = false;
    IniFile ini(PathOf());
    EXPECT_TRUE(mixer.SaveState(ini, {strip.get()}));
    EXPECT_TRUE(mixer.Presence().Gone());
    EXPECT_EQ(ini.ReadInteger("VolumeCtrl0", "VolValue1", -1), 33);
    EXPECT_FALSE(mixer.SaveState(ini, {strip.get()})) << "found gone only once";
}

TEST_F(CardMixerTest, AGoneCardIsNotWrittenTo)
{
    StartOn();
    card->present = false;
    mixer.WriteVolumeControl(MasterVolume, 5, 0);
    mixer.WriteVolumeControl(MasterVolume, 6, 0);
    EXPECT_LE(window.questions.size(), 1u) << "one question for a card that went, not one a move";
    EXPECT_TRUE(card->CallsOf(Call::PutValue).size() <= 1u);
}

TEST_F(CardMixerTest, TheNoticeNamesACardThatIsThereAndNotOneThatWent)
{
    card->controls.clear();
    StartOn();
    EXPECT_TRUE(mixer.NothingToShow());
    const NoticeFacts there = mixer.Notice();
    EXPECT_TRUE(there.offersOtherCards);
    EXPECT_EQ(there.cardName, "Fake Card");
    mixer.Lose({});
    const NoticeFacts gone = mixer.Notice();
    EXPECT_FALSE(gone.offersOtherCards);
    EXPECT_EQ(gone.cardName, "");
    EXPECT_TRUE(gone.hiddenChannels.empty());
    EXPECT_EQ(mixer.CardShownName(), "Fake Card");
}

TEST_F(CardMixerTest, TheChosenCardUnderAnotherNumberTellsItsOwnName)
{
    AddSecondCard();
    StartOn("USB");
    EXPECT_EQ(mixer.Card(), 1);
    EXPECT_EQ(mixer.CardShownName(), "USB Audio");
    EXPECT_EQ(mixer.CardDescription(), std::string(uniaud_card_device(1)) + " (USB Audio)");
}

TEST_F(CardMixerTest, AChosenCardNeverFoundIsNamedByItsId)
{
    StartOn("PCH");
    EXPECT_TRUE(mixer.Session().Absent());
    mixer.WaitForChosenCard();
    EXPECT_EQ(mixer.CardShownName(), "PCH");
    EXPECT_TRUE(mixer.Channels().empty());
}

}  // namespace
