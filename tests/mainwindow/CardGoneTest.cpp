// A card that is unplugged while the window runs, or before it starts, and
// plugged in again: one question, the notice, a wait that asks the card
// nothing but whether it is back, and the mixer again when it is.

#include "MainWindowFixture.h"

#include "settings/IniFile.h"
#include "ui/VantorCtrlUnit.h"

#include <QCoreApplication>
#include <QLabel>
#include <QToolButton>
#include <QTimer>

#include <ostream>
#include <algorithm>
#include <cstdio>

using uniaud::Call;
using uniaud::CallRecord;
using uniaud::FakeControl;

// The answer a parameterised case gives, by its name; beside the enum it
// prints, where the printer finds it.
static void PrintTo(MessageAnswer answer, std::ostream* os)
{
    *os << (answer == MessageAnswer::Yes ? "Yes" : answer == MessageAnswer::No ? "No" : "Dismissed");
}

namespace {

// Control numbers of the typical card, counted from 1. Tests that use plain numbers mean PCM by 3
// and Headphone by 4.
constexpr int32_t MasterVolume = 1;
constexpr int32_t MasterSwitch = 2;

// The tests unplug the card by setting card->present to false; the window learns of it at its next
// call to the card, mostly the one a Tick() makes. The helpers clear the recorded questions and
// calls, so a test counts from that point on. The log is not cleared and counts from the start.
class CardGoneTest : public MainWindowTest {
protected:
    // One tick of the window's timer, and what it posted.
    void Tick()
    {
        // Calls the timer's handler directly, so no test waits for the real interval of 200 or
        // 1000 ms. Work the handler posts runs in processEvents, before the test looks at the
        // result.
        form1->Timer1OnTimer();
        QCoreApplication::processEvents();
    }

    void StartTypical(bool masterMode)
    {
        // The mode is read from the settings, so they are written before Start().
        WriteSettings(std::string("[OPTIONS]\nMASTERMODE=") + (masterMode ? "True" : "False") + "\n");
        AddTypicalCard();
        Start();
        // What the start asked and called is dropped here, so that later counts begin at zero.
        questions.clear();
        card->calls.clear();
    }

    // The user left Master at 40/30 and switched it off; then it went.
    void LeaveMasterAndUnplug()
    {
        // Sets values that differ from each other and from the defaults PlugInWithDefaults()
        // gives, so that a test can see which side won after the return.
        TVantorControl* master = Strip("Master Playback Volume");
        master->LockedEb()->click();  // unlinked
        // While the sides are linked they could not hold 40 and 30, so nothing below makes sense
        // unless the click worked.
        ASSERT_FALSE(master->Locked());
        master->SetLeftPos(40);
        master->SetRightPos(30);
        master->ActiveEb()->click();
        // Unplugged only after the changes, so these values had reached the card and the tick is
        // what finds it gone.
        card->present = false;
        Tick();
        ASSERT_TRUE(form1->Mixer().Presence().Gone());
        // The question about this loss is dropped, so a later one in the test shows up as a new
        // entry.
        questions.clear();
        card->calls.clear();
    }

    // Plugged in again with its own defaults, as a headset comes back.
    void PlugInWithDefaults()
    {
        // Every value goes to its maximum: Master to 87 on both sides, its switch to 1, PCM to
        // 255. None of these is what the window showed for them.
        for (FakeControl& control : card->controls)
            std::fill(control.values.begin(), control.values.end(), control.max);
        card->present = true;
        Tick();
    }

    // Compares only the beginning of a line, as the callers' prefixes stop before the part that is
    // not checked.
    int CountLoggedFrom(const std::string& prefix) const
    {
        const std::vector<std::string> lines = LogLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.starts_with(prefix); }));
    }
};

// Run with No and with Dismissed, the two answers that do not agree to close. Both must lead to
// the same wait.
class VanishAnswer : public CardGoneTest, public ::testing::WithParamInterface<MessageAnswer> {};

TEST_P(VanishAnswer, AsksOnceThenShowsTheNoticeAndOnlyLooksForTheCard)
{
    StartTypical(false);
    card->present = false;
    // Queued before the tick, because the question is asked and answered inside it.
    answers.push_back(GetParam());
    Tick();

    ASSERT_EQ(questions.size(), 1u);
    // $FFFFFFED is -19 as 32 bits, which is -ENODEV, no such device.
    EXPECT_EQ(questions[0].text, "RC03: uniaud_mixer_get_value: error $FFFFFFED. Close the program?");
    EXPECT_TRUE(form1->Panel().Strips().empty());
    ASSERT_NE(form1->Panel().Notice(), nullptr);
    ASSERT_NE(form1->Panel().Notice()->UnavailableLabel(), nullptr);
    // The card's name was read while it was there, so the notice can still show it.
    EXPECT_EQ(form1->Panel().Notice()->UnavailableLabel()->text(), "Card not available: Fake Card");
    EXPECT_EQ(form1->Panel().Notice()->ControlCountLabel()->text(), "Number of controls: 8");
    EXPECT_EQ(form1->ClientHeight(), 100);
    EXPECT_EQ(CountLoggedFrom("Card lost: fake (Fake Card), "), 1);
    // The timer slows from 200 ms to 1000 ms while it only looks for the card.
    EXPECT_EQ(form1->Timer1()->interval(), 1000);
    EXPECT_TRUE(form1->Timer1()->isActive());

    card->calls.clear();
    const std::size_t logLines = LogLines().size();
    for (int i = 0; i < 5; ++i)
        Tick();
    // The whole list is compared: one reopen attempt per tick on card 0 and nothing else, so a
    // stray read or card query would fail here.
    EXPECT_EQ(card->calls, std::vector<CallRecord>(5, CallRecord{Call::ReopenCard, 0}));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(LogLines().size(), logLines) << "nothing logged while waiting";
}

// A card that comes and goes asks once a run, with No (go on) as the
// answer a stray Return gives; its later losses are logged and shown.
TEST_F(CardGoneTest, AFlappingCardAsksOnceARunWithNoAsTheDefault)
{
    StartTypical(false);
    // Each round is a full loss and return. The notice and the strips must come every time, the
    // question only in the first round.
    for (int loss = 0; loss < 3; ++loss) {
        card->present = false;
        Tick();
        ASSERT_TRUE(form1->Mixer().Presence().Gone());
        ASSERT_NE(form1->Panel().Notice(), nullptr);
        EXPECT_EQ(form1->Panel().Notice()->UnavailableLabel()->text(), "Card not available: Fake Card");
        // The return has to be complete before the next loss, or the three losses would count as
        // one.
        card->present = true;
        Tick();
        ASSERT_FALSE(form1->Mixer().Presence().Gone());
        EXPECT_EQ(form1->Panel().Strips().size(), 4u);
    }
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, "RC03: uniaud_mixer_get_value: error $FFFFFFED. Close the program?");
    EXPECT_EQ(questions[0].defaultAnswer, MessageAnswer::No);
    // The error is logged at every loss, also at the two that ask nothing.
    EXPECT_EQ(CountLogged("Error: RC03: uniaud_mixer_get_value: error $FFFFFFED"), 3);
    EXPECT_EQ(CountLoggedFrom("Card lost: fake (Fake Card), "), 3);
}

// The warning's ending answer is No: there Return gives Yes.
TEST_F(CardGoneTest, TheWarningsDefaultIsTheAnswerThatGoesOn)
{
    // The snapshot calls control 1 "Other" while the card calls it "Master Playback Volume"; this
    // mismatch brings up the warning at the start.
    WriteSettings("[VolumeCtrl0]\nVolId=1\nVolName=Other\nChannels=2\nSwId=2\n");
    AddTypicalCard();
    Start();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "Warning");
    EXPECT_EQ(questions[0].defaultAnswer, MessageAnswer::Yes);
}

INSTANTIATE_TEST_SUITE_P(Answers, VanishAnswer, ::testing::Values(MessageAnswer::No, MessageAnswer::Dismissed),
                         [](const auto& info) { return info.param == MessageAnswer::No ? "No" : "Dismissed"; });

TEST_F(CardGoneTest, AWriteThatFindsTheCardGoneIsTheLastOne)
{
    StartTypical(false);
    // No tick follows, so the write below is the first call to find the card gone.
    card->present = false;
    TVantorControl* master = Strip("Master Playback Volume");
    master->SetLeftPos(10);
    // The first write fails and marks the card as gone. This one must not reach the card, hence
    // one PutValue and one question.
    master->SetLeftPos(11);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, "WVC3: uniaud_mixer_put_value: error $FFFFFFED. Close the program?");
    EXPECT_EQ(card->CallsOf(Call::PutValue).size(), 1u);

    // The strips stay until the next pass. It replaces them with the notice and asks nothing, as
    // the loss was already asked about.
    Tick();
    EXPECT_TRUE(form1->Panel().Strips().empty());
    EXPECT_EQ(questions.size(), 1u);
}

TEST_F(CardGoneTest, BackInMasterModeTheWindowsValuesWin)
{
    StartTypical(true);
    LeaveMasterAndUnplug();
    PlugInWithDefaults();

    EXPECT_FALSE(form1->Mixer().Presence().Gone());
    EXPECT_EQ(form1->Panel().Notice(), nullptr);
    EXPECT_EQ(form1->Panel().Strips().size(), 4u);
    // The card came back with 87 on both sides, so 40 and 30 can only have been written by the
    // window.
    EXPECT_EQ(card->ValueOf(MasterVolume, 0), 40);
    EXPECT_EQ(card->ValueOf(MasterVolume, 1), 30);
    // The switch is restored as well, though the card came back with it on.
    EXPECT_EQ(card->ValueOf(MasterSwitch, 0), 0);
    EXPECT_EQ(Strip("Master Playback Volume")->LeftPos(), 40);
    EXPECT_FALSE(Strip("Master Playback Volume")->Active());
    // Channels the user did not touch get what the window showed too.
    EXPECT_EQ(card->ValueOf(3, 0), 200);
    // The name is read anew on the return, and the poll goes back to its 200 ms.
    EXPECT_EQ(CountLoggedFrom("Card back: fake, "), 1);
    EXPECT_TRUE(Logged("CardInfo.Name: Fake Card"));
    EXPECT_EQ(form1->Timer1()->interval(), 200);
    EXPECT_TRUE(questions.empty());
}

TEST_F(CardGoneTest, BackInNormalModeTheWindowTakesTheCardsValues)
{
    StartTypical(false);
    LeaveMasterAndUnplug();
    PlugInWithDefaults();

    // The same steps as in master mode, with the opposite result: the 87 stays on the card, and
    // the window gives up its 40 and 30.
    EXPECT_EQ(card->ValueOf(MasterVolume, 0), 87);
    EXPECT_EQ(card->ValueOf(MasterVolume, 1), 87);
    EXPECT_EQ(card->ValueOf(MasterSwitch, 0), 1);
    EXPECT_EQ(Strip("Master Playback Volume")->LeftPos(), 87);
    EXPECT_TRUE(Strip("Master Playback Volume")->Active());
    EXPECT_EQ(Strip("PCM Playback Volume")->LeftPos(), 255);
    EXPECT_TRUE(questions.empty());
}

TEST_F(CardGoneTest, AnotherCardInTheSlotIsANewCard)
{
    // Master mode, where the window would put its values back. It may do so only for controls that
    // are still the same.
    StartTypical(true);
    LeaveMasterAndUnplug();
    // The same Master, then a control of another name where PCM was, and
    // one of another range where Headphone was.
    card->controls.resize(2);
    // Same name and range as before, so this control gets the window's 40 in place of 5.
    card->controls[0].values = {5, 5};
    // Takes number 3, which was PCM's. Matching by number alone would write PCM's 200 here.
    card->Add(FakeControl{.name = "Speaker Playback Volume", .count = 2, .max = 255, .values = {7, 7}});
    // The name is the old one, but the range now ends at 63. A value from another range would mean
    // another level, so 9 has to stay.
    card->Add(FakeControl{.name = "Headphone Playback Volume", .count = 2, .max = 63, .values = {9, 9}});
    card->present = true;
    Tick();

    std::vector<std::string> names;
    for (const TVantorControl* strip : form1->Panel().Strips())
        names.push_back(strip->VolumeName());
    // Sorted because the order of the strips does not matter here.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Headphone Playback Volume", "Master Playback Volume",
                                               "Speaker Playback Volume"}));
    EXPECT_EQ(card->ValueOf(MasterVolume, 0), 40);
    EXPECT_EQ(card->ValueOf(3, 0), 7);
    EXPECT_EQ(card->ValueOf(4, 0), 9);
    EXPECT_EQ(Strip("Headphone Playback Volume")->LeftPos(), 9);
}

TEST_F(CardGoneTest, ClosingWhileGoneSavesTheValuesLastShown)
{
    StartTypical(false);
    LeaveMasterAndUnplug();
    // The end of a run normally reads the card once more before it saves. Here it has to save what
    // the window last showed.
    Stop();

    EXPECT_TRUE(card->calls.empty()) << "the end's re-read leaves a card that is gone alone";
    const std::string ini = ReadBytes("Korbello.ini");
    // Sides and switch as the user left them; the channels checked below were not touched and keep
    // the values they had at the start.
    EXPECT_NE(ini.find("VolName=Master Playback Volume\nVolValue1=40\nChannels=2\nVolValue2=30\n"),
              std::string::npos)
        << ini;
    EXPECT_NE(ini.find("SwName=Master Playback Switch\nSwState=False\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("VolName=PCM Playback Volume\nVolValue1=200\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("VolName=Headphone Playback Volume\nVolValue1=20\n"), std::string::npos) << ini;
    // -19 is the error number of a missing card. Finding it in the file would mean a failed read
    // was saved as a value.
    EXPECT_EQ(ini.find("-19"), std::string::npos) << ini;
}

TEST_F(CardGoneTest, AnEndThatFindsTheCardGoneSavesTheValuesLastShown)
{
    StartTypical(false);
    Strip("Line Playback Volume")->SetLeftPos(17);
    // Without a tick in between, the final read-back in Stop() is the first to find the card gone.
    card->present = false;
    Stop();

    // A question about closing has no use once the program is ending, so the loss is only logged.
    EXPECT_TRUE(questions.empty());
    const std::string ini = ReadBytes("Korbello.ini");
    EXPECT_NE(ini.find("VolName=Line Playback Volume\nVolValue1=17\n"), std::string::npos) << ini;
    // Master was not touched, so its value from the start is saved.
    EXPECT_NE(ini.find("VolName=Master Playback Volume\nVolValue1=60\n"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("-19"), std::string::npos) << ini;
    EXPECT_NE(ReadBytes("KorbelloDebug.txt").find("\r\nCard lost: fake (Fake Card), "), std::string::npos);
}

TEST_F(CardGoneTest, ACardGoneAtStartIsReportedAsEverAndBuiltWhenItComes)
{
    WriteSettings("[VolumeCtrl0]\nVolId=1\nVolName=Master Playback Volume\nVolValue1=33\nChannels=2\n"
                  "VolValue2=34\nHasSwitch=True\nSwId=2\nSwName=Master Playback Switch\nSwState=True\n");
    AddTypicalCard();
    card->present = false;
    Start();

    // At the start each failed step asks for itself, so there are two questions, unlike the single
    // one of a loss while running.
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].text, "uniaud_mixer_get_ctls_number: error $FFFFFFED. Close the program?");
    EXPECT_EQ(questions[1].text, "uniaud_get_card_info: error $FFFFFFED. Close the program?");
    ASSERT_NE(form1->Panel().Notice(), nullptr);
    ASSERT_NE(form1->Panel().Notice()->UnavailableLabel(), nullptr);
    // The card has never answered, so its name is not known and the notice shows the id. The log
    // line below has no name in brackets for the same reason.
    EXPECT_EQ(form1->Panel().Notice()->UnavailableLabel()->text(), "Card not available: fake");
    EXPECT_EQ(CountLoggedFrom("Card lost: fake, "), 1);
    EXPECT_EQ(form1->Timer1()->interval(), 1000);
    // The card is still away, so this tick must build nothing.
    Tick();
    EXPECT_TRUE(form1->Panel().Strips().empty());

    card->present = true;
    // The first build happens here. It restores the snapshot, as a start does, since there are no
    // values shown earlier to put back.
    Tick();
    EXPECT_EQ(form1->Panel().Strips().size(), 4u);
    EXPECT_EQ(form1->Mixer().Facts().controlCount, 8);
    EXPECT_EQ(card->ValueOf(MasterVolume, 0), 33);
    EXPECT_EQ(card->ValueOf(MasterVolume, 1), 34);
    EXPECT_EQ(Strip("Master Playback Volume")->RightPos(), 34);
    EXPECT_TRUE(Logged("number of controls = 8"));
    // Still the two from the start: the return asks nothing.
    EXPECT_EQ(questions.size(), 2u);
}

TEST_F(CardGoneTest, AControlThatKeepsAnsweringGoneKeepsTheCardGoneWithoutAskingAgain)
{
    StartTypical(false);
    // The card itself stays present, so reopening it works, while two of its controls go on
    // answering that the device is gone.
    card->Fail(Call::ReadValue, -ENODEV, MasterVolume);
    card->Fail(Call::GetControlInfo, -ENODEV, 3);
    Tick();
    ASSERT_EQ(questions.size(), 1u);
    ASSERT_TRUE(form1->Mixer().Presence().Gone());
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(form1->Mixer().Presence().Gone());
    // A reopen that works is not enough to count as a return; the controls have to answer too.
    // Otherwise every tick would log a return and a loss.
    EXPECT_EQ(CountLoggedFrom("Card back: "), 0);

    // With the controls answering, the next look succeeds without a new question.
    card->ClearFailures();
    Tick();
    EXPECT_FALSE(form1->Mixer().Presence().Gone());
    EXPECT_EQ(form1->Panel().Strips().size(), 4u);
    EXPECT_EQ(questions.size(), 1u);
}

TEST_F(CardGoneTest, TheNoticesExtentIsNotStoredAsTheUsers)
{
    StartTypical(false);
    // Lets the geometry of the start be saved first, so that the comparison below sees only what
    // the notice would add.
    QCoreApplication::processEvents();
    EndGeometryInterval();
    const std::string before = ReadBytes("Korbello.ini");
    ASSERT_NE(before.find("UHEIGHT="), std::string::npos);
    card->present = false;
    Tick();
    ASSERT_EQ(form1->ClientHeight(), 100);
    QCoreApplication::processEvents();
    EndGeometryInterval();
    // The notice is 100 high, but the file is unchanged to the byte, so the user's own height is
    // still there for the return.
    EXPECT_EQ(ReadBytes("Korbello.ini"), before);

    card->present = true;
    Tick();
    QCoreApplication::processEvents();
    EndGeometryInterval();
    // With the strips back, the window's height is stored again.
    EXPECT_NE(ReadBytes("Korbello.ini").find("UHEIGHT=" + std::to_string(form1->ClientHeight()) + "\n"),
              std::string::npos);
}

TEST_F(CardGoneTest, OtherFailuresAreAskedAboutOnEveryPassAsEver)
{
    StartTypical(false);
    // -EIO comes from a card that is still there, so nothing here may be taken for a loss.
    card->Fail(Call::ReadValue, -EIO, MasterVolume);
    Tick();
    Tick();
    // Two questions for each of the two passes, for RC12 and RC15. The once-a-run rule covers only
    // a missing card. $FFFFFFFB is -5, which is -EIO.
    ASSERT_EQ(questions.size(), 4u);
    EXPECT_EQ(questions[2].text, "RC12: uniaud_mixer_get_value: error $FFFFFFFB. Close the program?");
    EXPECT_EQ(questions[3].text, "RC15: uniaud_mixer_get_value: error $FFFFFFFB. Close the program?");
    EXPECT_FALSE(form1->Mixer().Presence().Gone());
    EXPECT_EQ(form1->Panel().Strips().size(), 4u);
    EXPECT_EQ(form1->Timer1()->interval(), 200);
    EXPECT_EQ(CountLoggedFrom("Card lost: "), 0);
}

TEST_F(CardGoneTest, RebuildingWhileGoneKeepsTheNoticeAndTheWait)
{
    StartTypical(true);
    LeaveMasterAndUnplug();
    // A rebuild normally reads the card and makes strips. While the card is away it must leave the
    // notice up, ask nothing and keep the remembered values.
    form1->RebuildAll();
    EXPECT_TRUE(form1->Panel().Strips().empty());
    ASSERT_NE(form1->Panel().Notice(), nullptr);
    EXPECT_NE(form1->Panel().Notice()->UnavailableLabel(), nullptr);
    EXPECT_TRUE(questions.empty());

    PlugInWithDefaults();
    EXPECT_EQ(card->ValueOf(MasterVolume, 0), 40) << "the values shown before the rebuild";
}

// Back for the look that finds it, and gone again before the build has
// read it: the wait goes on, and the values shown before the first loss
// are still the ones put back.
TEST_F(CardGoneTest, ACardThatGoesAgainWhileItIsReadAfterItsReturnIsStillWaitedFor)
{
    StartTypical(true);
    LeaveMasterAndUnplug();
    int listings = 0;
    // Runs before each call to the fake. The count starts again at every reopen, so the first
    // listing, made by the look, succeeds, and the card goes just before the second, made by the
    // build.
    card->beforeCall = [&](Call call) {
        if (call == Call::ReopenCard)
            listings = 0;
        else if (call == Call::GetControlList && ++listings == 2)
            card->present = false;
    };
    card->present = true;
    Tick();

    EXPECT_TRUE(form1->Mixer().Presence().Gone());
    EXPECT_TRUE(form1->Panel().Strips().empty());
    ASSERT_NE(form1->Panel().Notice(), nullptr);
    EXPECT_NE(form1->Panel().Notice()->UnavailableLabel(), nullptr);
    // The return was logged before the build failed. The two losses are the first one and this
    // one, as the log still holds the line from LeaveMasterAndUnplug().
    EXPECT_EQ(CountLoggedFrom("Card back: fake, "), 1);
    EXPECT_EQ(CountLoggedFrom("Card lost: fake (Fake Card), "), 2);
    EXPECT_EQ(form1->Timer1()->interval(), 1000);
    // The question of this run was asked at the first loss.
    EXPECT_TRUE(questions.empty());

    // With the hook in place the card would go again at the second listing of every return.
    card->beforeCall = nullptr;
    card->present = true;
    Tick();
    EXPECT_FALSE(form1->Mixer().Presence().Gone());
    EXPECT_EQ(form1->Panel().Strips().size(), 4u);
    // The failed return must not have replaced the remembered 40 and the switched-off state with
    // what the card held.
    EXPECT_EQ(card->ValueOf(MasterVolume, 0), 40);
    EXPECT_EQ(card->ValueOf(MasterSwitch, 0), 0);
    EXPECT_TRUE(questions.empty());
}

// A USB card plugged in again may come back under another number, and
// another card may take its old one: the card is the one of its id.
TEST_F(CardGoneTest, ACardThatReturnsUnderAnotherNumberIsFollowedByItsId)
{
    StartTypical(true);
    LeaveMasterAndUnplug();
    // Copied before the rename below, so the entry added at the end still has the id "Fake".
    // Number 0 is then another card, and the awaited one is number 1.
    const uniaud::snd_ctl_card_info returned = card->cardInfos[0];
    std::snprintf(card->cardInfos[0].id, sizeof card->cardInfos[0].id, "%s", "Other");
    card->cardInfos.push_back(returned);
    card->present = true;
    Tick();

    EXPECT_FALSE(form1->Mixer().Presence().Gone());
    // The session and the mixer both have to move to the new number; if one kept 0, calls would go
    // to the other card.
    EXPECT_EQ(form1->Mixer().Session().Card(), 1);
    EXPECT_EQ(form1->Mixer().Card(), 1);
    EXPECT_EQ(form1->Panel().Strips().size(), 4u);
    EXPECT_EQ(card->ValueOf(MasterVolume, 0), 40);
    card->calls.clear();
    Tick();
    // Without this check the loop would also pass if the tick had called nothing.
    ASSERT_FALSE(card->calls.empty());
    for (const CallRecord& call : card->calls)
        EXPECT_EQ(call.card, 1) << "a read-back call on another card";
}

TEST_F(CardGoneTest, AnotherCardInTheSlotOfAGoneCardIsNotTakenForIt)
{
    StartTypical(true);
    LeaveMasterAndUnplug();
    std::snprintf(card->cardInfos[0].id, sizeof card->cardInfos[0].id, "%s", "Other");
    card->present = true;
    // The slot answers again, but under another id, so each look has to turn it down.
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_TRUE(form1->Mixer().Presence().Gone());
    EXPECT_TRUE(form1->Panel().Strips().empty());
    EXPECT_EQ(CountLoggedFrom("Card back: "), 0);
}

}  // namespace

// The parameter is STACKVERTICAL: true checks the height of stacked strips, false the width of
// strips side by side.
class ReturnExtentTest : public CardGoneTest, public ::testing::WithParamInterface<bool> {};

// The user made the window smaller than its strips; the card went and came
// back. The window comes back as a start-up brings it: at the extent the
// user gave it, not at its strips' full extent.
TEST_P(ReturnExtentTest, ComesBackAtTheExtentTheUserLeftItAt)
{
    const bool stackVertical = GetParam();
    WriteSettings(std::string("[OPTIONS]\nSTACKVERTICAL=") + (stackVertical ? "True" : "False") + "\n");
    AddTypicalCard();
    Start();
    // The direction in which the strips add up, and so the one the user can make smaller than they
    // need.
    auto extent = [&] { return stackVertical ? form1->ClientHeight() : form1->ClientWidth(); };
    const int full = extent();
    // Has to differ from the full extent, or the test could not tell a restored size from a fitted
    // one.
    const int lower = full - 60;
    if (stackVertical)
        form1->SetClientHeight(lower);
    else
        form1->SetClientWidth(lower);
    // Lets the resize be handled as the user's own before the card goes.
    QCoreApplication::processEvents();
    ASSERT_EQ(extent(), lower);

    card->present = false;
    Tick();
    ASSERT_NE(form1->Panel().Notice(), nullptr);
    card->present = true;
    Tick();
    // The extent is looked at only after posted resizes have run, as one of them could still
    // change it.
    QCoreApplication::processEvents();
    ASSERT_EQ(form1->Panel().Notice(), nullptr);
    EXPECT_EQ(extent(), lower);
    EndGeometryInterval();
    IniFile ini(SettingsFileName);
    // A missing key reads as -1, which can never equal the extent, so it fails as well.
    EXPECT_EQ(ini.ReadInteger("FORM1", stackVertical ? "UHEIGHT" : "UWIDTH", -1), lower);

    // Applied once, as at start-up: a rebuild fits the strips again.
    form1->RebuildFormPupMIOnClick();
    EXPECT_EQ(extent(), full);
}

// Bool() runs both layouts, and the names tell them apart in the test output.
INSTANTIATE_TEST_SUITE_P(Layouts, ReturnExtentTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Stacked" : "SideBySide"; });
