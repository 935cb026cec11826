// The strips of the main window, their order, the notice and the window's extent.

#include "MainWindowFixture.h"

#include "ui/WindowSizing.h"

#include "platform/Geometry.h"
#include "platform/System.h"
#include "ui/SettingsBinding.h"
#include "ui/VantorCtrlUnit.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QWindow>

#include <ostream>
#include <algorithm>

using uniaud::Call;
using uniaud::FakeControl;

namespace {

// Checks how the main window lays out a fake card's channels: the order and size of the strips,
// which channels are hidden, the notice that replaces the strips, and how the window's extent is
// limited, saved and restored. Most tests follow one path: write settings, add controls, Start(),
// then compare the panel with the card, the log or the settings file. Failures set on the card
// stay until ClearFailures(), and a call to Timer1OnTimer() then lets the window recover. Later
// tests change the geometry or the card's values and let the window react through processEvents()
// or RefreshControls(). Tests that start the window in a loop must clear the controls and call
// Stop() in each round.
std::vector<std::string> Names(const std::vector<TVantorControl*>& strips)
{
    std::vector<std::string> names;
    for (const TVantorControl* strip : strips)
        names.push_back(strip->VolumeName());
    return names;
}

// The strips' names as the user reads them: top to bottom, or left to right.
std::vector<std::string> NamesOnScreen(std::vector<TVantorControl*> strips, bool stackVertical)
{
    // The vector is a copy, so sorting it here leaves the caller's list in its own order.
    std::sort(strips.begin(), strips.end(), [stackVertical](TVantorControl* a, TVantorControl* b) {
        return stackVertical ? Bottom(a) > Bottom(b) : Left(a) < Left(b);
    });
    return Names(strips);
}

}  // namespace

// The panel's width and height are the expected size of the strips alone, without a scroll bar.
struct FillCase {
    const char* name;
    bool stackVertical;
    int channels;
    bool stereo;
    int panelWidth;
    int panelHeight;
};

void PrintTo(const FillCase& c, std::ostream* os)
{
    *os << c.name;
}

class PanelFillTest : public MainWindowTest, public ::testing::WithParamInterface<FillCase> {};

// Stacked from the top or side by side from the left, in the list's order;
// the client area is the panel plus the scroll bar across the stacking.
TEST_P(PanelFillTest, StripsFillThePanelInListOrder)
{
    const FillCase& c = GetParam();
    WriteSettings(std::string("[OPTIONS]\nSTACKVERTICAL=") + (c.stackVertical ? "True" : "False") + "\n");
    AddChannels(c.channels, c.stereo, true);
    Start();

    EXPECT_EQ(form1->Panel().Widget()->width(), c.panelWidth);
    EXPECT_EQ(form1->Panel().Widget()->height(), c.panelHeight);
    // Only one side gets the extra. Three stacked stereo strips give a client of 280 plus the bar
    // by exactly 216; five mono strips side by side give exactly 240 by 280 plus the bar.
    EXPECT_EQ(form1->ClientWidth(), c.panelWidth + (c.stackVertical ? form1->Sizing().VerticalScrollBarWidth() : 0));
    EXPECT_EQ(form1->ClientHeight(), c.panelHeight + (c.stackVertical ? 0 : form1->Sizing().HorizontalScrollBarHeight()));
    // These names must match the ones AddChannels() gives, counted from 0.
    std::vector<std::string> inListOrder;
    for (int i = 0; i < c.channels; ++i)
        inListOrder.push_back("Channel" + std::to_string(i) + " Playback Volume");
    EXPECT_EQ(NamesOnScreen(form1->Panel().Strips(), c.stackVertical), inListOrder);
    for (TVantorControl* strip : form1->Panel().Strips())
        EXPECT_EQ(strip->StackVertical(), c.stackVertical);
}

// The sizes follow from the strips: 3 stereo strips of 72 make the height of 216, and 5 mono
// strips of 48 make the width of 240. A change to a strip's size has to be carried over here.
INSTANTIATE_TEST_SUITE_P(Layout, PanelFillTest,
                         ::testing::Values(FillCase{"stacked_stereo", true, 3, true, 280, 216},
                                           FillCase{"side_by_side_mono", false, 5, false, 240, 280}),
                         [](const auto& info) { return info.param.name; });

class LargeContentTest : public MainWindowTest, public ::testing::WithParamInterface<bool> {};

// The whole frame, title bar and lower edge, stays inside the screen's
// available area, which leaves the client that area less the frame; the
// rest of the content is a scroll away.
TEST_P(LargeContentTest, KeepsTheFrameInsideTheAvailableArea)
{
    const bool stackVertical = GetParam();
    // The stored position is away from the screen's corner, so a frame of the right size can still
    // stick out at the right or below. The check with contains() therefore covers the position as
    // well as the size.
    WriteSettings(std::string("[FORM1]\nPOSX=200\nPOSY=300\n[OPTIONS]\nSTACKVERTICAL=") +
                  (stackVertical ? "True" : "False") + "\n");
    // Enough channels to overflow the screen side by side, where a mono strip is 48 wide. For a
    // longer side of 1920 that is 1920 / 48 + 2 = 42 strips, or 2016 in all; the 2 also makes up
    // for the remainder the division drops.
    AddChannels(std::max(ScreenHeight(), ScreenWidth()) / 48 + 2, false, true);
    Start();
    const QRect area = AvailableArea();
    const QMargins frame = form1->FrameMargins();
    if (stackVertical)
        EXPECT_EQ(form1->Sizing().MaxPanelHeight(), area.height() - frame.top() - frame.bottom());
    else
        EXPECT_EQ(form1->Sizing().MaxPanelWidth(), area.width() - frame.left() - frame.right());
    // Left and Top with the outer width and height describe the window including its frame, which
    // is the part that has to fit, not just the client.
    const QRect frameRect(form1->Left(), form1->Top(), form1->OuterWidth(), form1->OuterHeight());
    EXPECT_TRUE(area.contains(frameRect)) << "frame " << frameRect.x() << "," << frameRect.y() << " "
                                          << frameRect.width() << "x" << frameRect.height();
}

INSTANTIATE_TEST_SUITE_P(Orientations, LargeContentTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Stacked" : "SideBySide"); });

// One entry in switchOn for each channel, named A, B, C and D in that order; shown lists the
// letters expected on the screen.
struct HideUnusedCase {
    std::vector<bool> switchOn;
    bool stackVertical;
    std::vector<std::string> shown;
};

void PrintTo(const HideUnusedCase& c, std::ostream* os)
{
    *os << (c.stackVertical ? "stacked" : "side by side") << ", switches";
    for (const bool on : c.switchOn)
        *os << (on ? " on" : " off");
}

class HideUnusedTest : public MainWindowTest, public ::testing::WithParamInterface<HideUnusedCase> {};

TEST_P(HideUnusedTest, ShowsChannelsInUseAndNeverNone)
{
    const HideUnusedCase& c = GetParam();
    WriteSettings(std::string("[OPTIONS]\nHIDEUNUSEDCTRLS=True\nSTACKVERTICAL=") + (c.stackVertical ? "True" : "False") + "\n");
    // Four names, so a case may have at most four switches.
    const char* names[] = {"A", "B", "C", "D"};
    for (std::size_t i = 0; i < c.switchOn.size(); ++i) {
        std::string stem = names[i];
        // The volume is 3 for every channel, so the switch is the only thing that can make a
        // channel count as unused.
        card->Add(FakeControl{.name = stem + " Playback Volume", .count = 1, .values = {3}});
        card->Add(FakeControl{.name = stem + " Playback Switch", .type = 1, .count = 1, .max = 1, .values = {c.switchOn[i] ? 1 : 0}});
    }
    Start();

    std::vector<std::string> expected;
    for (const std::string& n : c.shown)
        expected.push_back(n + " Playback Volume");
    EXPECT_EQ(NamesOnScreen(form1->Panel().Strips(), c.stackVertical), expected);
    int skipped = 0;
    // rfind() with position 0 can match only at the start of the line, so this counts the lines
    // that begin with the text. Each hidden channel has to leave one: with four switches and two
    // channels shown, 4 - 2 = 2 lines.
    for (const std::string& line : LogLines())
        skipped += line.rfind("Skipped AVolumeControl^.VolumeName: ", 0) == 0;
    EXPECT_EQ(skipped, static_cast<int>(c.switchOn.size() - c.shown.size()));
}

// The last two cases have every switch off and still keep one strip. Which one depends on the
// layout: the first channel, A, when stacked and the last, D, when side by side.
INSTANTIATE_TEST_SUITE_P(Layout, HideUnusedTest,
                         ::testing::Values(HideUnusedCase{{true, true, true, true}, true, {"A", "B", "C", "D"}},
                                           HideUnusedCase{{true, false, true, false}, true, {"A", "C"}},
                                           HideUnusedCase{{false, false, false, false}, true, {"A"}},
                                           HideUnusedCase{{false, false, false, false}, false, {"D"}}),
                         [](const auto& info) {
                             // Builds names such as StackedOnOffOnOff. They must differ between
                             // cases, so a new case needs another layout or another pattern of
                             // switches.
                             std::string name = info.param.stackVertical ? "Stacked" : "SideBySide";
                             for (bool on : info.param.switchOn)
                                 name += on ? "On" : "Off";
                             return name;
                         });

TEST_F(MainWindowTest, ChannelsWithAnIndexShowIt)
{
    // Both controls have the same name and differ only in the index. Index 0 adds nothing to the
    // shown name, index 1 is appended without a space.
    card->Add(FakeControl{.name = "Line Playback Volume", .index = 0, .count = 1, .values = {3}});
    card->Add(FakeControl{.name = "Line Playback Volume", .index = 1, .count = 1, .values = {3}});
    Start();
    EXPECT_EQ(NamesOnScreen(form1->Panel().Strips(), true),
              (std::vector<std::string>{"Line Playback Volume", "Line Playback Volume1"}));
}

TEST_F(MainWindowTest, StripsShowTheChannelAndWriteItsValuesBack)
{
    AddTypicalCard();
    Start();

    ASSERT_EQ(form1->Panel().Strips().size(), 4u);
    const TVantorControl* master = Strip("Master Playback Volume");
    ASSERT_NE(master, nullptr);
    EXPECT_TRUE(master->Stereo());
    EXPECT_TRUE(master->Master());
    EXPECT_EQ(master->LeftMax(), 87);
    EXPECT_EQ(master->LeftPos(), 60);
    EXPECT_EQ(master->RightPos(), 60);
    EXPECT_TRUE(master->Active());
    EXPECT_TRUE(master->Locked());
    EXPECT_TRUE(master->ActiveEbEnabled());
    // The strip keeps the numid of the switch that belongs to its volume, here 2, right after the
    // volume's own 1.
    EXPECT_EQ(master->SwId(), 2);

    const TVantorControl* pcm = Strip("PCM Playback Volume");
    // With no switch on the card there is nothing for the box to turn on or off, so it has to be
    // disabled.
    EXPECT_FALSE(pcm->HasSwitch());
    EXPECT_FALSE(pcm->ActiveEbEnabled());
    EXPECT_FALSE(pcm->Locked());
    const TVantorControl* line = Strip("Line Playback Volume");
    EXPECT_FALSE(line->Stereo());
    EXPECT_EQ(line->LeftPos(), 10);

    // Building moves each slider from 0 to the channel's value, which
    // writes that value back, the final value last.
    std::vector<uniaud::CallRecord> writes = card->CallsOf(Call::PutValue);
    // Without this assertion the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(writes.empty());
    // ValueOf() takes the numid, from 1, and the channel, from 0: this is the left side of Master,
    // the next line the right side of PCM.
    EXPECT_EQ(card->ValueOf(1, 0), 60);
    EXPECT_EQ(card->ValueOf(3, 1), 180);
    for (const uniaud::CallRecord& write : writes)
        EXPECT_NE(write.numid, 8) << "capture controls have no strip";
}

TEST_F(MainWindowTest, FirstBuildIsLoggedInDetailLaterOnesOnlyByTheirOpeningLine)
{
    AddTypicalCard();
    Start();
    EXPECT_EQ(CountLogged("BuildForm"), 1);
    EXPECT_TRUE(Logged("VolumeControls.count: 4"));
    EXPECT_TRUE(Logged("VolumeControl.VolumeName: Headphone Playback Volume"));
    EXPECT_TRUE(Logged("Enabled 1: false"));
    EXPECT_TRUE(Logged("AVolumeControl^.volumeIndex: 0"));
    const std::size_t linesBefore = LogLines().size();

    form1->RebuildAll();
    EXPECT_EQ(CountLogged("BuildForm"), 1);
    // The rebuild adds exactly one line, and that line is empty. The count of BuildForm stays at
    // 1, so the details are not written a second time.
    EXPECT_EQ(LogLines().size(), linesBefore + 1);
    EXPECT_EQ(LogLines().back(), "");
}

// A rebuild frees the old strips before it makes the new ones, so that the
// two sets never take memory at once; so does a notice that replaces them,
// and strips that replace a notice.
TEST_F(MainWindowTest, ARebuildFreesTheOldStripsAtOnce)
{
    AddTypicalCard();
    Start();
    // A QPointer turns null when its object is destroyed, so the old strips can be checked after
    // the rebuild, where plain pointers would dangle.
    std::vector<QPointer<TVantorControl>> old(form1->Panel().Strips().begin(), form1->Panel().Strips().end());
    ASSERT_FALSE(old.empty());
    form1->RebuildAll();
    // No events are processed between the rebuild and this check. Strips that were only handed to
    // deleteLater() would still exist here and fail it.
    EXPECT_TRUE(std::all_of(old.begin(), old.end(), [](const auto& strip) { return strip.isNull(); }));

    old.assign(form1->Panel().Strips().begin(), form1->Panel().Strips().end());
    // With the control list failing, the next rebuild ends in the notice instead of strips. The
    // old strips must be gone by then all the same.
    card->Fail(Call::GetControlList, -19);
    form1->RebuildAll();
    EXPECT_TRUE(std::all_of(old.begin(), old.end(), [](const auto& strip) { return strip.isNull(); }));
    ASSERT_NE(form1->Panel().Notice(), nullptr);

    QPointer<TVantorWarning> notice = form1->Panel().Notice();
    card->ClearFailures();
    form1->Timer1OnTimer();
    ASSERT_FALSE(form1->Panel().Strips().empty());
    EXPECT_TRUE(notice.isNull());
}

// A code of 0 means that no failure is set, and the call is then ignored; the case without any
// channel works that way.
struct NoticeCase {
    const char* what;
    Call call;
    int32_t code;
    bool withChannels;
    // A card that answers but shows no channel is named, with a word on
    // choosing another; the notice is taller by those two lines.
    bool namesTheCard;
    // The line that says why, where the program knows: first, one line more.
    const char* reason = "";
};

void PrintTo(const NoticeCase& c, std::ostream* os)
{
    *os << c.what;
}

class NoticeTest : public MainWindowTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(NoticeTest, TakesThePlaceOfTheStrips)
{
    const NoticeCase& c = GetParam();
    if (c.withChannels)
        AddTypicalCard();
    // The failure has to be in place before Start(), since the first build already asks the card.
    if (c.code != 0)
        card->Fail(c.call, c.code);
    Start();

    EXPECT_TRUE(form1->Panel().Strips().empty());
    ASSERT_NE(form1->Panel().Notice(), nullptr);
    EXPECT_EQ(form1->Panel().Widget()->width(), 280);
    const bool hasReason = *c.reason != '\0';
    // Each line of text takes 16: the two lines that name the card raise 84 to 116, and a reason
    // adds 16 more. "no such device" has all three, 116 + 16 = 132, while "no card" stays at 84.
    const int height = (c.namesTheCard ? 116 : 84) + (hasReason ? 16 : 0);
    EXPECT_EQ(form1->Panel().Widget()->height(), height);
    EXPECT_EQ(form1->ClientHeight(), height);
    std::vector<std::string> hints;
    for (const QLabel* label : form1->Panel().Notice()->HintLabels())
        hints.push_back(label->text().toStdString());
    std::vector<std::string> expected;
    if (hasReason)
        expected.push_back(c.reason);
    if (c.namesTheCard)
        expected.insert(expected.end(), {"A right click chooses another card.", "Card: Fake Card"});
    // Compares the order as well as the texts, so the reason must stand before the two lines about
    // the card.
    EXPECT_EQ(hints, expected);
    // With the notice up there is no strip to refresh, so the read-back must not ask the card for
    // any value.
    form1->RefreshControls();
    EXPECT_TRUE(card->CallsOf(Call::ReadValue).empty());
}

INSTANTIATE_TEST_SUITE_P(Layout, NoticeTest,
                         ::testing::Values(NoticeCase{"no channel", Call::GetVersion, 0, false, true, "The card has no controls."},
                                           NoticeCase{"no such device", Call::GetControlCount, -ENOENT, true, true,
                                                      "no such device: fake"},
                                           NoticeCase{"control count refused", Call::GetControlCount, -EACCES, true, true,
                                                      "fake: Permission denied"},
                                           NoticeCase{"driver version failed", Call::GetVersion, -1, true, false},
                                           NoticeCase{"no card", Call::GetCards, -2, true, false},
                                           NoticeCase{"control list missing", Call::GetControlList, -1, true, true}),
                         [](const auto& info) {
                             // Test names may not contain spaces, so "no such device" becomes
                             // no_such_device.
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(MainWindowTest, ACardThatVanishesLeavesTheNoticeAndNoStrips)
{
    AddTypicalCard();
    Start();
    ASSERT_FALSE(form1->Panel().Strips().empty());

    card->Fail(Call::GetControlList, -19);
    form1->RebuildAll();
    EXPECT_TRUE(form1->Panel().Strips().empty());
    ASSERT_NE(form1->Panel().Notice(), nullptr);

    EXPECT_NE(form1->Panel().Notice()->UnavailableLabel(), nullptr);

    card->ClearFailures();
    // One run of the timer's handler is enough to replace the notice with the four strips; the
    // test asks for no rebuild itself.
    form1->Timer1OnTimer();
    EXPECT_EQ(form1->Panel().Strips().size(), 4u);
    EXPECT_EQ(form1->Panel().Notice(), nullptr);
}

TEST_F(MainWindowTest, SavedHeightIsAppliedOnceAndOnlyBelowTheContent)
{
    // 150 is less than the 216 that three stacked stereo strips need, so the saved height is
    // taken.
    WriteSettings("[FORM1]\nUHEIGHT=150\n");
    AddChannels(3, true, true);
    Start();
    EXPECT_EQ(form1->ClientHeight(), 150);
    // Once applied, the stored height is -1, which is why the rebuild below returns to the full
    // 216 and not to 150.
    EXPECT_EQ(form1->Settings().StoredHeight(), -1);

    form1->RebuildAll();
    EXPECT_EQ(form1->ClientHeight(), 216);
}

TEST_F(MainWindowTest, SavedExtentsOutsideTheContentAreIgnored)
{
    // The values that must have no effect: the content's own height, zero, a negative number and
    // one far above the content. Each has to end at 216.
    for (int saved : {216, 0, -1, 5000}) {
        SCOPED_TRACE(saved);
        WriteSettings("[FORM1]\nUHEIGHT=" + std::to_string(saved) + "\n");
        // AddChannels() adds to what the card already has. Without clearing, the second round
        // would have six strips and another height.
        card->controls.clear();
        AddChannels(3, true, true);
        Start();
        EXPECT_EQ(form1->ClientHeight(), 216);
        Stop();
    }
}

TEST_F(MainWindowTest, GrowingBeyondTheContentIsUndoneShrinkingIsKept)
{
    AddChannels(3, true, true);
    Start();
    const int width = form1->ClientWidth();

    form1->resize(width, 300);
    // The window corrects its size while handling events, so the height can be checked only after
    // this call.
    QCoreApplication::processEvents();
    EXPECT_EQ(form1->ClientHeight(), 216);
    EndGeometryInterval();
    // The settings file gets the corrected 216, not the 300 asked for. The line break in the
    // searched text keeps a longer number that begins with 216 from matching.
    EXPECT_NE(ReadBytes("Korbello.ini").find("UHEIGHT=216\n"), std::string::npos);

    form1->resize(width, 120);
    QCoreApplication::processEvents();
    EXPECT_EQ(form1->ClientHeight(), 120);
    EndGeometryInterval();
    EXPECT_NE(ReadBytes("Korbello.ini").find("UHEIGHT=120\n"), std::string::npos);

    // The width has no room to grow either: 50 more is taken back, while the smaller height set
    // before stays allowed.
    form1->resize(width + 50, 120);
    QCoreApplication::processEvents();
    EXPECT_EQ(form1->ClientWidth(), width);
}

// The window system moves and resizes the frame at once, as a maximise does.
void SetFrameByWindowSystem(TForm1& window, const QRect& client)
{
    // Goes through the QWindow, so position and size change in one step and not through the form's
    // own resize(). The rectangle is the client area, without the frame.
    window.windowHandle()->setGeometry(client);
    // The geometry change, then the window's deferred look at its extent.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

TEST_F(MainWindowTest, AFrameChangedOnAllFourEdgesIsAccepted)
{
    AddChannels(3, true, true);
    Start();
    const QRect before = form1->windowHandle()->geometry();
    // Moves every edge: left and top go out by 20, the right by 100 - 20 = 80 and the bottom by
    // 200 - 20 = 180. The height ends 200 above the content and is still accepted, unlike growth
    // at the lower edge alone.
    const QRect maximised(before.x() - 20, before.y() - 20, before.width() + 100, before.height() + 200);
    SetFrameByWindowSystem(*form1, maximised);
    EXPECT_EQ(form1->windowHandle()->geometry(), maximised);
    EXPECT_EQ(form1->ClientHeight(), maximised.height());
}

TEST_F(MainWindowTest, GrowingAfterAMoveIsStillUndone)
{
    AddChannels(3, true, true);
    Start();
    form1->SetLeft(30);
    form1->SetTop(40);
    QCoreApplication::processEvents();
    // Taken after the move, so the frame set next differs from it only at the lower edge. The
    // earlier change of left and top must not make this look like a change on all edges.
    const QRect moved = form1->windowHandle()->geometry();

    SetFrameByWindowSystem(*form1, QRect(moved.topLeft(), QSize(moved.width(), moved.height() + 150)));
    EXPECT_EQ(form1->windowHandle()->geometry(), moved);
    EXPECT_EQ(form1->ClientHeight(), 216);
}

TEST_F(MainWindowTest, ReadBackFollowsTheCardOrUndoesItsChange)
{
    // The same changes on the card run in both modes, so the two results can be compared step by
    // step.
    for (bool masterMode : {false, true}) {
        SCOPED_TRACE(masterMode ? "master mode" : "normal mode");
        WriteSettings(std::string("[OPTIONS]\nMASTERMODE=") + (masterMode ? "True" : "False") + "\n");
        card->controls.clear();
        AddTypicalCard();
        Start();
        TVantorControl* master = Strip("Master Playback Volume");

        // In normal mode the linked strip takes the left channel's 40 for both sides, and the
        // right channel on the card goes from 60 to 40 with it. In master mode the 40 is replaced
        // by the strip's 60.
        card->controls[0].values = {40, 60};  // channel 0 changed elsewhere
        form1->RefreshControls();
        if (masterMode) {
            EXPECT_EQ(master->LeftPos(), 60);
            EXPECT_EQ(card->ValueOf(1, 0), 60);
        } else {
            EXPECT_EQ(master->LeftPos(), 40);
            EXPECT_EQ(master->RightPos(), 40) << "a linked stereo channel stays balanced";
            EXPECT_EQ(card->ValueOf(1, 1), 40);
        }

        card->controls[1].values = {0, 0};  // switched off elsewhere
        form1->RefreshControls();
        // The expected state equals the mode: master mode switches the channel on again, normal
        // mode shows it as off.
        EXPECT_EQ(master->Active(), masterMode);
        EXPECT_EQ(card->ValueOf(2, 0), masterMode ? 1 : 0);
        Stop();
    }
}

TEST_F(MainWindowTest, AFailingWriteReportsAndKeepsTheStrip)
{
    AddTypicalCard();
    Start();
    // The log shows the code as an unsigned 32-bit number in hexadecimal: 4294967296 - 22 =
    // 4294967274, which is $FFFFFFEA.
    card->Fail(Call::PutValue, -22, 1);
    TVantorControl* master = Strip("Master Playback Volume");
    master->SetLeftPos(20);

    EXPECT_TRUE(Logged("WVC2: VolId:1  Ch:1  VolVal = 20"));
    EXPECT_TRUE(Logged("Error: WVC3: uniaud_mixer_put_value: error $FFFFFFEA"));
    // After the failed write the two sides differ: the strip keeps the user's 20, while the card
    // still holds 60.
    EXPECT_EQ(master->LeftPos(), 20);
    EXPECT_EQ(card->ValueOf(1, 0), 60);
}
