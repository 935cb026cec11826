// "Show switches and choices" and "Show values in dB" in the main window:
// off, the window is the one without them; on, the controls no channel
// shows get strips after the channels that write, follow the card, undo
// outside changes in master mode and come back from the snapshot.

#include "MainWindowFixture.h"

#include "settings/IniFile.h"
#include "ui/ChoiceStrip.h"
#include "ui/MainMenu.h"
#include "ui/StripPanel.h"
#include "ui/OtherStripPanel.h"
#include "ui/SwitchStrip.h"
#include "ui/VantorCtrlUnit.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using uniaud::Call;
using uniaud::FakeControl;

namespace {

// Drives the real main window over a fake card and looks at the strips built for controls that
// belong to no channel. AddCodec fills the card and hands back the numids, a start or a menu
// handler builds the window, and Find picks a strip out of the panel by its class. Outside changes
// are made by writing straight into the card's controls, which the window notices only at its next
// pass. Whatever is set in the settings file or on the card's controls has to be there before
// Start, since the window is built from it.
constexpr int32_t IfaceCard = 0;

// A codec with one channel, its input source, an S/PDIF switch, a
// level of its own and a jack.
struct Codec {
    int32_t master, source, iec, bass, jack;
};

// The order of the calls fixes the numids and the order of the strips: the source is the third
// control added, so it has numid 3 and sits at controls[2]. The master's switch belongs to the
// channel, which leaves four controls for the other strips: source, IEC958, bass and jack.
Codec AddCodec(uniaud::FakeBackend& card)
{
    Codec c{};
    c.master = card.Add({.name = "Master Playback Volume", .count = 2, .max = 87, .values = {40, 40}});
    card.Add({.name = "Master Playback Switch", .type = 1, .count = 1, .max = 1, .values = {1}});
    // The values are places in the item list, counted from 0, so {1, 1} is "Line" on both
    // channels.
    c.source = card.Add({.name = "Input Source", .type = 3, .count = 2, .min = 0, .max = 0, .values = {1, 1},
                         .items = {"Mic", "Line", "CD"}});
    c.iec = card.Add({.name = "IEC958 Playback Switch", .type = 1, .count = 1, .max = 1, .values = {0}});
    c.bass = card.Add({.name = "Bass Boost", .count = 1, .max = 6, .values = {2}});
    // With read access alone the jack becomes a lamp. It is a switch by type, yet its strip is not
    // a TSwitchStrip, so Find<TSwitchStrip> yields the IEC958 switch or nothing.
    c.jack = card.Add({.name = "Headphone Jack", .iface = IfaceCard, .type = 1, .count = 1, .max = 1, .values = {1},
                       .access = uniaud::ElemAccessRead});
    return c;
}

// The first strip of the class in the panel's order, or nullptr when there is none. The pointer is
// good only until the strips are built again, so the tests look a strip up afresh after a rebuild.
template <typename Strip>
Strip* Find(const TForm1& form1)
{
    for (QWidget* strip : form1.Panel().Others().Strips()) {
        if (auto* found = qobject_cast<Strip*>(strip))
            return found;
    }
    return nullptr;
}

}  // namespace

TEST_F(MainWindowTest, SwitchesAndChoicesAreOffByDefaultAndTheWindowIsAsWithoutThem)
{
    AddCodec(*card);
    Start();
    EXPECT_FALSE(form1->Menu().OtherControlsMI->isChecked());
    EXPECT_FALSE(form1->Menu().DbValuesMI->isChecked());
    EXPECT_TRUE(form1->Mixer().OtherControls().empty());
    EXPECT_TRUE(form1->Panel().Others().Empty());
    EXPECT_EQ(form1->Panel().Strips().size(), 1u);
    EXPECT_EQ(form1->Panel().Widget()->height(), 72) << "one stereo strip, nothing more";
    EXPECT_TRUE(card->CallsOf(Call::GetItemName).empty()) << "no item is asked for";
    Stop();
    IniFile ini("Korbello.ini");
    // "none" is the fallback handed to ReadString, so getting it back shows that the end saved no
    // section for a control the window did not show.
    EXPECT_EQ(ini.ReadString("OtherCtrl0", "Id", "none"), "none");
}

TEST_F(MainWindowTest, WithTheOptionEveryOtherControlHasAStripAfterTheChannels)
{
    const Codec c = AddCodec(*card);
    Start();
    form1->OtherControlsMIOnClick();
    EXPECT_TRUE(IniFile("Korbello.ini").ReadBool("OPTIONS", "OTHERCONTROLS", false));
    ASSERT_EQ(form1->Panel().Others().Strips().size(), 4u);
    const TVantorControl* master = form1->Panel().Strips().front();
    for (QWidget* strip : form1->Panel().Others().Strips())
        EXPECT_GT(strip->y(), master->y()) << "below the channel";
    // 288 in all: 72 for the stereo channel, 72 for the source with its two lists, and 48 each for
    // the IEC958 switch, the bass level and the jack.
    EXPECT_EQ(form1->Panel().Widget()->height(), 72 + 72 + 48 + 48 + 48);

    TChoiceStrip* source = Find<TChoiceStrip>(*form1);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->List(0)->currentText(), "Line");
    source->List(0)->setCurrentIndex(2);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is raised by hand. Without it the strip would not learn of the pick as a user's. Both
    // lists start on the same item, and picking item 2 in the left one moves the right one along.
    source->List(0)->activated(2);
    EXPECT_EQ(card->ValueOf(c.source, 0), 2);
    EXPECT_EQ(card->ValueOf(c.source, 1), 2) << "linked as a stereo volume is";

    TSwitchStrip* iec = Find<TSwitchStrip>(*form1);
    ASSERT_NE(iec, nullptr);
    iec->Button(0)->click();
    EXPECT_EQ(card->ValueOf(c.iec, 0), 1);

    form1->ReverseSortMIOnClick();
    // Taken again after the sort, because the strip fetched before it may no longer exist.
    master = form1->Panel().Strips().front();
    for (QWidget* strip : form1->Panel().Others().Strips())
        EXPECT_LT(strip->y(), master->y()) << "reversed: before the channel";
}

TEST_F(MainWindowTest, OtherStripsFollowTheCardAndWinInMasterMode)
{
    const Codec c = AddCodec(*card);
    WriteSettings("[OPTIONS]\nOTHERCONTROLS=True\nMASTERMODE=False\n");
    Start();
    card->controls[static_cast<std::size_t>(c.source - 1)].values = {0, 0};
    // The jack starts at 1 and goes to 0 here, so that the later step back to 1 is a real change
    // from outside and not the value the lamp already shows.
    card->controls[static_cast<std::size_t>(c.jack - 1)].values = {0};
    form1->RefreshControls();
    EXPECT_EQ(Find<TChoiceStrip>(*form1)->List(1)->currentText(), "Mic");

    form1->MenuItem1OnClick();  // master mode on
    // The window still shows the switch as 0, the value of the pass before. In master mode the
    // next pass finds 1 on the card and writes 0 back, while the jack's 1 is left standing.
    card->controls[static_cast<std::size_t>(c.iec - 1)].values = {1};
    card->controls[static_cast<std::size_t>(c.jack - 1)].values = {1};
    form1->RefreshControls();
    EXPECT_EQ(card->ValueOf(c.iec, 0), 0) << "the outside change is undone";
    EXPECT_EQ(card->ValueOf(c.jack, 0), 1) << "a lamp only follows";
    // The calls are not cleared in this test, so the loop covers the writes of the start and of
    // both passes.
    for (const uniaud::CallRecord& put : card->CallsOf(Call::PutValue))
        EXPECT_NE(put.numid, c.jack) << "a lamp is never written";
}

TEST_F(MainWindowTest, AFailedWriteOfAChoiceAsksAsAVolumesDoes)
{
    const Codec c = AddCodec(*card);
    WriteSettings("[OPTIONS]\nOTHERCONTROLS=True\n");
    Start();
    // Set after Start, so that what the start itself writes goes through, and tied to the source's
    // numid, so that other controls can still be written.
    card->Fail(Call::PutValue, -5, c.source);
    TChoiceStrip* source = Find<TChoiceStrip>(*form1);
    source->List(1)->setCurrentIndex(0);
    source->List(1)->activated(0);
    ASSERT_FALSE(questions.empty());
    // -5 shown as an unsigned 32-bit number: $100000000 less 5 is $FFFFFFFB.
    EXPECT_NE(questions.back().text.find("WVC3: uniaud_mixer_put_value: error $FFFFFFFB"), std::string::npos);
}

TEST_F(MainWindowTest, ChoicesAndSwitchesComeBackAtTheNextStart)
{
    const Codec c = AddCodec(*card);
    WriteSettings("[OPTIONS]\nOTHERCONTROLS=True\n");
    Start();
    Stop();
    // A choice is saved by the name of its item, "Line", and not by its place 1 in the list. The
    // channel keeps its own VolumeCtrl0 section beside it.
    EXPECT_EQ(IniFile("Korbello.ini").ReadString("OtherCtrl0", "Value1", ""), "Line");
    EXPECT_EQ(IniFile("Korbello.ini").ReadString("VolumeCtrl0", "VolName", ""), "Master Playback Volume");
    // Changed while no window runs: the source is now "CD" on the left and "Mic" on the right, the
    // switch is on. The next start has to put back 1, 1 and 0 from the saved sections, and to do
    // so before the strips are built, or the list would show "CD".
    card->controls[static_cast<std::size_t>(c.source - 1)].values = {2, 0};
    card->controls[static_cast<std::size_t>(c.iec - 1)].values = {1};
    card->calls.clear();
    Start();
    EXPECT_EQ(card->ValueOf(c.source, 0), 1);
    EXPECT_EQ(card->ValueOf(c.source, 1), 1);
    EXPECT_EQ(card->ValueOf(c.iec, 0), 0);
    EXPECT_EQ(Find<TChoiceStrip>(*form1)->List(0)->currentText(), "Line") << "built with the restored values";
}

TEST_F(MainWindowTest, HideUnusedControlsHidesAnOffSwitchButNotAChoiceOrALamp)
{
    AddCodec(*card);
    WriteSettings("[OPTIONS]\nOTHERCONTROLS=True\nHIDEUNUSEDCTRLS=True\n");
    Start();
    EXPECT_EQ(Find<TSwitchStrip>(*form1), nullptr);
    EXPECT_NE(Find<TChoiceStrip>(*form1), nullptr);
    // Of the four, only the IEC958 switch, at 0, is left out. The choice, the bass level and the
    // jack's lamp stay.
    EXPECT_EQ(form1->Panel().Others().Strips().size(), 3u);
}

TEST_F(MainWindowTest, ACardWithOnlyOtherControlsShowsThemWithTheOptionAndCountsThemWithout)
{
    card->Add({.name = "IEC958 Playback Switch", .type = 1, .count = 1, .max = 1, .values = {1}});
    card->Add({.name = "HDMI/DP,pcm=3 Jack", .iface = IfaceCard, .type = 1, .count = 1, .max = 1, .values = {0},
               .access = uniaud::ElemAccessRead});
    Start();
    // No control here makes a channel, so the panel shows a notice in place of strips. Once the
    // option gives both controls a strip, the notice is gone.
    ASSERT_NE(form1->Panel().Notice(), nullptr);
    bool counted = false;
    for (const QLabel* label : form1->Panel().Notice()->HintLabels())
        counted |= label->text() == "2 controls are shown with Show switches and choices";
    EXPECT_TRUE(counted);
    form1->OtherControlsMIOnClick();
    EXPECT_EQ(form1->Panel().Notice(), nullptr);
    EXPECT_EQ(form1->Panel().Others().Strips().size(), 2u);
}

TEST_F(MainWindowTest, ValuesInDbShowTheScaleWhereTheCardHasOne)
{
    // -63.50 dB in steps of 0.50 dB, the lowest step muting.
    card->Add({.name = "Master Playback Volume", .count = 1, .max = 127, .values = {0},
               .tlv = {1, 8, static_cast<uint32_t>(-6350), 50 | 0x10000}});
    card->Add({.name = "PCM Playback Volume", .count = 1, .max = 31, .values = {7}});
    Start();
    EXPECT_EQ(Strip("Master Playback Volume")->LabelLeft()->text(), "0");
    form1->DbValuesMIOnClick();
    EXPECT_TRUE(IniFile("Korbello.ini").ReadBool("OPTIONS", "DBVALUES", false));
    const TVantorControl* master = Strip("Master Playback Volume");
    // Value v stands for -63.50 + 0.50 * v dB. At 0 that would be -63.5, but the lowest step mutes
    // and reads "-inf"; 127 gives 0.0, and 100 gives -63.5 + 50 = -13.5.
    EXPECT_EQ(master->LabelLeft()->text(), "-inf");
    Strip("Master Playback Volume")->SetLeftPos(127);
    EXPECT_EQ(Strip("Master Playback Volume")->LabelLeft()->text(), "0.0");
    Strip("Master Playback Volume")->SetLeftPos(100);
    EXPECT_EQ(Strip("Master Playback Volume")->LabelLeft()->text(), "-13.5");
    EXPECT_EQ(Strip("PCM Playback Volume")->LabelLeft()->text(), "7") << "no scale: the card's value";
    form1->DbValuesMIOnClick();
    // The option changes the text alone: the slider stays at the 100 set above, which is now shown
    // as the card's own number.
    EXPECT_EQ(Strip("Master Playback Volume")->LabelLeft()->text(), "100");
}

// Side by side a stereo strip's two values stand next to each other: in dB
// ("-13.5") each keeps to its own half of the strip, never running into
// the other's.
TEST_F(MainWindowTest, SideBySideTheTwoValuesInDbKeepApart)
{
    card->Add({.name = "Master Playback Volume", .count = 2, .max = 127, .values = {100, 100},
               .tlv = {1, 8, static_cast<uint32_t>(-6350), 50 | 0x10000}});
    WriteSettings("[OPTIONS]\nSTACKVERTICAL=False\nDBVALUES=True\n");
    Start();
    const TVantorControl* master = Strip("Master Playback Volume");
    ASSERT_EQ(master->LabelLeft()->text(), "-13.5");
    ASSERT_EQ(master->LabelRight()->text(), "-13.5");
    // The rectangle the text itself takes up, laid out by the label's alignment inside its
    // geometry. The label's geometry alone would not tell whether the text overflows it.
    auto drawn = [](const ValueText& value) {
        return QFontMetrics(value.font()).boundingRect(value.geometry(), static_cast<int>(value.alignment()), value.text());
    };
    const QRect left = drawn(*master->LabelLeft());
    const QRect right = drawn(*master->LabelRight());
    EXPECT_LE(left.right(), right.left()) << "left " << left.right() << ", right " << right.left();
    // Keeping apart is not enough, since a label too narrow for "-13.5" would cut it and still not
    // touch the other. Each text must also lie wholly within its own label.
    EXPECT_TRUE(master->LabelLeft()->geometry().contains(left)) << "the left value is cut";
    EXPECT_TRUE(master->LabelRight()->geometry().contains(right)) << "the right value is cut";
}

struct OtherTabCase {
    const char* name;
    bool stackVertical;
    bool sortReversed;
    std::vector<std::string> stops;  // accessible names, in Tab order
};

// GoogleTest finds this by the type's namespace and prints the case's name in a failure; without
// it the parameter would be shown as raw bytes.
void PrintTo(const OtherTabCase& c, std::ostream* os)
{
    *os << c.name;
}

class OtherTabOrderTest : public MainWindowTest, public ::testing::WithParamInterface<OtherTabCase> {};

TEST_P(OtherTabOrderTest, TabRunsThroughEveryStripInScreenOrder)
{
    const OtherTabCase& c = GetParam();
    AddCodec(*card);
    WriteSettings(std::string("[OPTIONS]\nOTHERCONTROLS=True\nSTACKVERTICAL=") + (c.stackVertical ? "True" : "False") +
                  "\nSORTREVERSED=" + (c.sortReversed ? "True" : "False") + "\n");
    Start();
    QCoreApplication::processEvents();
    form1->activateWindow();
    // Keyboard focus moves only within an active window, so the Tabs wait until the window system
    // has made it so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    // A start may leave the focus on some control. Clearing it makes the first Tab begin at the
    // form, so that it lands on the first stop.
    if (QApplication::focusWidget())
        QApplication::focusWidget()->clearFocus();
    std::vector<std::string> visited;
    for (std::size_t i = 0; i < c.stops.size(); ++i) {
        // Looked up anew for every key, because each Tab has to be sent to the widget the one
        // before moved the focus to; the form stands in while nothing has it. One Tab is sent for
        // each expected stop, ten in every layout.
        QWidget* from = QApplication::focusWidget() ? QApplication::focusWidget() : form1.get();
        QTest::keyClick(from, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        visited.push_back(now ? now->accessibleName().toStdString() : "(none)");
    }
    EXPECT_EQ(visited, c.stops);
}

const std::vector<std::string> ChannelStops = {"Master Playback Volume left", "Master Playback Volume right",
                                               "Master Playback Volume switch", "Master Playback Volume link"};
// The mono switch and level have one stop each and no link. The lamp can be reached as well,
// though it cannot be changed, and its name carries its state: "On" for the value 1.
const std::vector<std::string> OtherStops = {"Input Source left", "Input Source right", "Input Source link",
                                             "IEC958 Playback Switch switch", "Bass Boost", "Headphone Jack: On"};

// The first list is taken by value, so the copy grows and the shared constants stay as they are
// for the other cases.
std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Reversing turns the order of the strips, not the order within one: the source comes last, yet
// still runs left, right, link. That is why OtherStops cannot simply be read backwards.
std::vector<std::string> ReversedOthers()
{
    return {"Headphone Jack: On", "Bass Boost", "IEC958 Playback Switch switch", "Input Source left",
            "Input Source right", "Input Source link"};
}

INSTANTIATE_TEST_SUITE_P(Layouts, OtherTabOrderTest,
                         ::testing::Values(OtherTabCase{"Stacked", true, false, Joined(ChannelStops, OtherStops)},
                                           OtherTabCase{"SideBySide", false, false, Joined(ChannelStops, OtherStops)},
                                           OtherTabCase{"StackedReversed", true, true, Joined(ReversedOthers(), ChannelStops)},
                                           OtherTabCase{"SideBySideReversed", false, true,
                                                        Joined(ReversedOthers(), ChannelStops)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, AColourGivenToAChoiceRecoloursEveryStrip)
{
    AddCodec(*card);
    WriteSettings("[OPTIONS]\nOTHERCONTROLS=True\n");
    Start();
    Find<TChoiceStrip>(*form1)->ApplyUserColor(0x00336699u);
    EXPECT_EQ(form1->Panel().Color(), 0x00336699u);
    EXPECT_EQ(IniFile(SettingsFileName).ReadString("OPTIONS", "BACKGROUND", ""), "$00336699");
    // The panel's colour and the setting hold at once; the strips get theirs when they are
    // rebuilt, and they are looked at only after the events have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(form1->Panel().Strips().front()->Color(), 0x00336699u) << "rebuilt in the new colour";
    EXPECT_EQ(form1->Panel().Others().Strips().size(), 4u);
}

// The colour dialog outlives the strip that opened it: a rebuild while it
// is open (a card that came back, an option set from the tray's menu)
// does not lose the colour the user then picks.
TEST_F(MainWindowTest, AColourPickedAfterARebuildStillRecoloursEveryStrip)
{
    AddCodec(*card);
    WriteSettings("[OPTIONS]\nOTHERCONTROLS=True\n");
    Start();
    // Point (3, 3) is on the strip's own ground near its corner, so the double click goes to the
    // strip and not to a list on it.
    QTest::mouseDClick(Find<TChoiceStrip>(*form1), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    auto* dialog = form1->findChild<QColorDialog*>(QStringLiteral("StripColorDialog"));
    ASSERT_NE(dialog, nullptr) << "no colour dialog";
    // The strip that was double-clicked is replaced while its dialog is open. The dialog is found
    // as a child of the form, so it is still there to be accepted.
    form1->RebuildAll();
    QCoreApplication::processEvents();
    dialog->setCurrentColor(QColor(0x33, 0x66, 0x99));
    dialog->accept();
    QCoreApplication::processEvents();
    // The colour is packed with red in the high byte: 0x33, 0x66, 0x99 become 0x00336699, written
    // to the file as "$00336699".
    EXPECT_EQ(form1->Panel().Color(), 0x00336699u);
    EXPECT_EQ(IniFile(SettingsFileName).ReadString("OPTIONS", "BACKGROUND", ""), "$00336699");
}

TEST_F(MainWindowTest, ACardThatGoesTakesItsOtherStripsWithItAndBringsThemBack)
{
    AddCodec(*card);
    WriteSettings("[OPTIONS]\nOTHERCONTROLS=True\n");
    Start();
    ASSERT_EQ(form1->Panel().Others().Strips().size(), 4u);
    card->present = false;
    form1->Timer1OnTimer();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form1->Mixer().Presence().Gone());
    EXPECT_TRUE(form1->Panel().Others().Empty()) << "a card that is gone is not read for them";
    ASSERT_NE(form1->Panel().Notice(), nullptr);
    EXPECT_NE(form1->Panel().Notice()->UnavailableLabel(), nullptr);

    card->present = true;
    // Up to three ticks are allowed for the card's return, and the loop ends at the tick that
    // finds it. The assertion after it tells a return from a loop that ran out.
    for (int tick = 0; tick < 3 && form1->Mixer().Presence().Gone(); ++tick) {
        form1->Timer1OnTimer();
        QCoreApplication::processEvents();
    }
    ASSERT_FALSE(form1->Mixer().Presence().Gone());
    EXPECT_EQ(form1->Panel().Others().Strips().size(), 4u);
    EXPECT_NE(Find<TChoiceStrip>(*form1), nullptr);
}
