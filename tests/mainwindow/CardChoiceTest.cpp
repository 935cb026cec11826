// The "Sound card" menu on a machine with two cards: the list, the choice
// and its snapshot, the choice remembered, and a remembered card that is not
// there at the start.

#include "MainWindowFixture.h"

#include "ui/MainMenu.h"

#include "ui/SoundCardMenu.h"
#include "ui/VantorCtrlUnit.h"

#include <QAction>
#include <QLabel>

#include <cstdio>
#include <cstdlib>

using uniaud::Call;
using uniaud::CallRecord;

namespace {

// Control numbers start at 1, so this is card->controls[0] in the fake.
constexpr int32_t MasterVolume = 1;

// Two cards are in place before each test body runs. The tests write their settings first and call
// Start() themselves, because the remembered card and its snapshot are taken up at the start.
class CardChoiceTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        AddTypicalCard();
        AddCard("Second", "Second Card");
    }

    void TearDown() override
    {
        // The environment belongs to the whole process, so a value set by one test would choose
        // the card for the tests after it. Here it is removed even when the test body ended early.
        unsetenv("KORBELLO_CTL");
        MainWindowTest::TearDown();
    }

    void AddCard(const char* id, const char* name)
    {
        // A copy of the first card's entry, so the cards differ in id and name alone. Its place in
        // cardInfos is the card's number: the first one added here becomes card 1.
        uniaud::snd_ctl_card_info info = card->cardInfos[0];
        std::snprintf(info.id, sizeof info.id, "%s", id);
        std::snprintf(info.name, sizeof info.name, "%s", name);
        card->cardInfos.push_back(info);
    }

    // The submenu as it opens: "caption" or "caption [x]" for the card in use.
    std::vector<std::string> Listed() const
    {
        // The list is made anew on opening; without this call the actions would be those of an
        // earlier opening.
        form1->Menu().SoundCardMI->Fill();
        std::vector<std::string> items;
        for (const QAction* action : form1->Menu().SoundCardMI->actions())
            items.push_back(action->text().toStdString() + (action->isChecked() ? " [x]" : ""));
        return items;
    }

    // Opens the submenu and picks the card at position.
    void Choose(int position) const
    {
        form1->Menu().SoundCardMI->Fill();
        // The position counts from 0 in the order listed, which is also the card number in these
        // tests.
        form1->Menu().SoundCardMI->actions().at(position)->trigger();
    }
};

TEST_F(CardChoiceTest, TheMenuListsEveryCardAsItIsWhenItOpens)
{
    Start();
    // Names that are unique stand alone. Once two cards share one, both get their number and id
    // added, while "Second Card" stays as it was.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Fake Card [x]", "Second Card"}));

    AddCard("Third", "Fake Card");  // plugged in while the program runs, with a name already listed
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Fake Card (card 0, Fake) [x]", "Second Card",
                                                  "Fake Card (card 2, Third)"}));
}

TEST_F(CardChoiceTest, ChoosingACardBuildsItWithItsOwnSnapshotAndKeepsTheOthers)
{
    // In normal mode the window follows the card, so the 12 set further down is taken as the
    // second card's value and not overwritten with the window's.
    WriteSettings("[OPTIONS]\nMASTERMODE=False\n");
    Start();
    Strip("Master Playback Volume")->SetLeftPos(40);
    Choose(1);

    EXPECT_EQ(form1->Mixer().Card(), 1);
    EXPECT_EQ(form1->Panel().Strips().size(), 4u);
    EXPECT_TRUE(Logged("Using card number 1"));
    EXPECT_TRUE(Logged("VolumeControls.count: 4")) << "built as at start-up";
    const std::string away = ReadBytes();
    // The settings remember the card's id, not its number or its displayed name.
    EXPECT_NE(away.find("CARD=Second\n"), std::string::npos) << away;
    // The plain [VolumeCtrlN] sections belong to the card that CARD names. A card that is left has
    // its sections kept under its id as a prefix, here with the 40 set just before the choice.
    EXPECT_NE(away.find("[Fake.VolumeCtrl0]\nVolId=1\nVolName=Master Playback Volume\nVolValue1=40\n"),
              std::string::npos)
        << away;
    // The search text starts with the bracket, so it does not match [Fake.VolumeCtrl0].
    EXPECT_EQ(away.find("[VolumeCtrl0]"), std::string::npos) << "the second card has no snapshot yet";
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Fake Card", "Second Card [x]"}));

    // Drops the calls made while switching, so that the loop sees the read-back pass alone.
    card->calls.clear();
    form1->Timer1OnTimer();
    for (const CallRecord& call : card->calls)
        EXPECT_EQ(call.card, 1);

    // The cards share the fake's controls. Another program moved Master:
    // the save reads the card, as the end of the program does.
    card->controls[0].values = {12, 12};
    // Going back does the same in the other direction: the 12 now on the card is saved for Second,
    // then Fake's stored 40 is written to the card. Saving after restoring would store 40 for
    // both.
    Choose(0);
    EXPECT_EQ(form1->Mixer().Card(), 0);
    EXPECT_EQ(card->ValueOf(MasterVolume, 0), 40) << "the first card's snapshot restored";
    const std::string back = ReadBytes();
    EXPECT_NE(back.find("CARD=Fake\n"), std::string::npos) << back;
    // 12 was never set through the window, so it can only come from a read at the moment of
    // leaving.
    EXPECT_NE(back.find("[Second.VolumeCtrl0]\nVolId=1\nVolName=Master Playback Volume\nVolValue1=12\n"),
              std::string::npos)
        << back;
    // Fake is the remembered card again, so its sections have lost their prefix.
    EXPECT_NE(back.find("[VolumeCtrl0]\nVolId=1\nVolName=Master Playback Volume\nVolValue1=40\n"),
              std::string::npos)
        << back;
}

TEST_F(CardChoiceTest, TheRememberedCardIsUsedUnderItsNumberOfToday)
{
    // The remembered id belongs to card 1, and the plain sections are that card's snapshot. Left
    // and right differ, 33 and 34, so that a mix-up of the channels would show.
    WriteSettings("[OPTIONS]\nCARD=Second\n\n[VolumeCtrl0]\nVolId=1\nVolName=Master Playback Volume\nVolValue1=33\n"
                  "Channels=2\nVolValue2=34\nHasSwitch=True\nSwId=2\nSwName=Master Playback Switch\nSwState=True\n");
    Start();
    EXPECT_EQ(form1->Mixer().Card(), 1);
    EXPECT_TRUE(Logged("Using card number 1"));
    EXPECT_EQ(card->ValueOf(MasterVolume, 0), 33);
    for (const CallRecord& call : card->calls) {
        // These three calls serve to find the cards and may go to any number. Everything else must
        // go to card 1, or the start has touched a card the user did not choose.
        if (call.call != Call::GetCardInfo && call.call != Call::GetCards && call.call != Call::GetVersion) {
            EXPECT_EQ(call.card, 1);
        }
    }
}

TEST_F(CardChoiceTest, ARememberedCardThatIsNotThereIsWaitedForAndNamed)
{
    // No card has this id. The plain sections are still Scarlett's and must not be applied to
    // either card that is present.
    WriteSettings("[OPTIONS]\nCARD=Scarlett\n\n[VolumeCtrl0]\nVolId=1\nVolName=Master Playback Volume\nVolValue1=33\n"
                  "Channels=2\nVolValue2=34\nHasSwitch=True\nSwId=2\nSwName=Master Playback Switch\nSwState=True\n");
    Start();
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(form1->Panel().Strips().empty());
    ASSERT_NE(form1->Panel().Notice(), nullptr);
    ASSERT_NE(form1->Panel().Notice()->UnavailableLabel(), nullptr);
    EXPECT_EQ(form1->Panel().Notice()->UnavailableLabel()->text(), "Card not available: Scarlett");
    // Neither entry is ticked, as no card is in use.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Fake Card", "Second Card"}));
    // A tick must not settle for one of the cards that are there.
    form1->Timer1OnTimer();
    EXPECT_TRUE(form1->Panel().Strips().empty());

    // Plugged in: it is built with the snapshot its sections hold.
    std::snprintf(card->cardInfos[1].id, sizeof card->cardInfos[1].id, "%s", "Scarlett");
    // Card 1 now carries the awaited id, so this tick finds it by id and builds it.
    form1->Timer1OnTimer();
    EXPECT_EQ(form1->Mixer().Card(), 1);
    EXPECT_EQ(form1->Panel().Strips().size(), 4u);
    // Channel 1 holds the snapshot's VolValue2.
    EXPECT_EQ(card->ValueOf(MasterVolume, 1), 34);
    EXPECT_TRUE(questions.empty());
}

TEST_F(CardChoiceTest, ChoosingAnotherCardWhileTheRememberedOneIsAwayKeepsItsSnapshot)
{
    WriteSettings("[OPTIONS]\nCARD=Scarlett\n\n[VolumeCtrl0]\nVolId=1\nVolName=Master Playback Volume\nVolValue1=33\n");
    Start();
    // Second becomes the remembered card and takes over the plain sections, so Scarlett's must
    // move under its prefix first or the 33 would be lost.
    Choose(1);
    EXPECT_EQ(form1->Panel().Strips().size(), 4u);
    const std::string ini = ReadBytes();
    EXPECT_NE(ini.find("CARD=Second\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[Scarlett.VolumeCtrl0]\nVolId=1\nVolName=Master Playback Volume\nVolValue1=33\n"),
              std::string::npos)
        << ini;
}

// For that run the card named has its own snapshot; the remembered card's
// is left as it was.
TEST_F(CardChoiceTest, ACardNamedByTheEnvironmentOverridesTheRememberedOne)
{
    // The variable is written in lower case while the card's id is "Fake"; the sections used are
    // still those with the id's own spelling.
    setenv("KORBELLO_CTL", "fake", 1);
    const std::string rest = "Channels=2\nVolValue2=34\nHasSwitch=True\nSwId=2\nSwName=Master Playback Switch\nSwState=True\n";
    // The two snapshots differ in the left value, 33 against 44, so the value found on the card
    // tells which one was restored.
    WriteSettings("[OPTIONS]\nCARD=Second\n\n[VolumeCtrl0]\nVolId=1\nVolName=Master Playback Volume\nVolValue1=33\n" + rest +
                  "\n[Fake.VolumeCtrl0]\nVolId=1\nVolName=Master Playback Volume\nVolValue1=44\n" + rest);
    Start();
    EXPECT_EQ(form1->Mixer().Card(), 0);
    EXPECT_EQ(card->ValueOf(MasterVolume, 0), 44);
    // A third value, to tell what the end of the run saves from both stored ones.
    Strip("Master Playback Volume")->SetLeftPos(50);
    Stop();
    const std::string ini = ReadBytes();
    // The choice by environment holds for this run and does not replace the remembered card.
    EXPECT_NE(ini.find("CARD=Second\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[VolumeCtrl0]\nVolId=1\nVolName=Master Playback Volume\nVolValue1=33\n"), std::string::npos)
        << ini;
    // Fake is not the card CARD names, so its 50 goes to the prefixed sections although it was the
    // card in use.
    EXPECT_NE(ini.find("[Fake.VolumeCtrl0]\nVolId=1\nVolName=Master Playback Volume\nVolValue1=50\n"),
              std::string::npos)
        << ini;
}

// The title names the card in use, by its id where its name is shared, and
// follows a choice; with one card it is the program's alone.
TEST_F(CardChoiceTest, TheTitleNamesTheCardInUseWhereThereIsMoreThanOne)
{
    Start();
    EXPECT_EQ(form1->windowTitle().toStdString(), ProgramTitle + " - Fake Card");
    Choose(1);
    EXPECT_EQ(form1->windowTitle().toStdString(), ProgramTitle + " - Second Card");
    // Both cards now have one name. The title is checked after the next choice, which makes it
    // anew.
    std::snprintf(card->cardInfos[0].name, sizeof card->cardInfos[0].name, "%s", "Second Card");
    Choose(0);
    EXPECT_EQ(form1->windowTitle().toStdString(), ProgramTitle + " - Fake") << "two cards of one name: by id";
}

TEST_F(CardChoiceTest, OneCardLeavesTheTitleAsItIs)
{
    // Takes away the card SetUp added, before the window is built.
    card->cardInfos.pop_back();
    Start();
    EXPECT_EQ(form1->windowTitle().toStdString(), ProgramTitle);
}

TEST_F(CardChoiceTest, AChosenCardThatIsNotThereIsNamedInTheTitleByItsId)
{
    WriteSettings("[OPTIONS]\nCARD=Scarlett\n");
    Start();
    // A card that was never seen has no name to show, only the id from the settings.
    EXPECT_EQ(form1->windowTitle().toStdString(), ProgramTitle + " - Scarlett");
}

}  // namespace
