/*
The about dialog shows the two blocks below on its "History" and "ToDo"
pages; the build places this file beside the executable for it.

(*
Change history of Korbello
  V0.82  2026-12  First Linux release.
         The driver interface runs on alsa-lib: any ALSA control device can
         be mixed (KORBELLO_CTL), ALSA card 0 by default.
         A virtual card (an ALSA control plugin with a shared state file)
         stands in on machines without a sound card.
         Channel strips stacked vertically or side by side, stereo link,
         on/off switch; every change written to the card at once.
         Read-back of changes made elsewhere; master mode undoes them.
         An unplugged card is reported once and waited for; plugged in
         again, it is built anew, in master mode with the values shown.
         Korbello.ini keeps window, options, strip colour and a snapshot
         of every channel, restored at the next start; it is replaced
         atomically, so a crash never leaves half a file.
         Debug window with freeze and save to KorbelloDebug.txt.
         SIGTERM, SIGINT and SIGHUP end the program like "Close".
         Real cards: the virtual card takes any card's control set from an
         alsactl state file; values below zero and read-only hardware
         controls are shown as the card holds them.
         Ticks without a change event on the card read nothing; the card
         is still read once a second.
         Packaged for Debian, with menu entry, icons and manual page.
         "Show all volumes" and "Show capture channels" add the volumes
         that name no direction and the capture levels; the sliders'
         tooltips give their values in dB where the card has a scale.
         "Sound card" menu: every card of the machine, the choice kept by
         the card's id with a snapshot of each card; a card that went is
         followed by its id, and only a card that no longer answers is
         taken for gone.
         Names too long for their strip end in an ellipsis, the whole name
         in the tooltip; the link button carries a chain-link mark; Tab
         follows the screen; a menu opened by a key is ready for Return;
         scroll bars only where the strips do not fit; readable sliders
         on dark strips. A notice's height is never stored, and a card
         that comes back gets the window's height back.
         The read-back waits on the card's change events and follows a
         change at once; nothing runs while nothing changes. A driver
         without events is still read five times a second. A rebuild
         frees the old strips first; the window is painted once at start.
*)
(*
ToDo list
  - Enumerated controls (input source).
  - Scale the strips with the desktop's font size.
*)
*/

#include "ui/Unit1.h"

#include "diag/CommentBlock.h"
#include "diag/ProductPicture.h"
#include "diag/Unit2.h"
#include "diag/Unit4.h"
#include "engine/ChannelHints.h"
#include "engine/ChannelPairing.h"
#include "engine/ControlDiscovery.h"
#include "engine/DbScale.h"
#include "engine/ReadBack.h"
#include "engine/Text.h"
#include "engine/WriteThrough.h"
#include "platform/Application.h"
#include "platform/CoalescedCall.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/Geometry.h"
#include "platform/MessageBox.h"
#include "platform/ProgramError.h"
#include "platform/System.h"
#include "settings/CardSnapshots.h"
#include "settings/SettingsStore.h"
#include "settings/MixerSnapshot.h"
#include "settings/WindowSettings.h"
#include "ui/CardEventWatch.h"
#include "ui/LayoutPlan.h"
#include "ui/ProgramWide.h"
#include "ui/QuestionRoutine.h"
#include "ui/SoundCardMenu.h"
#include "ui/TabOrder.h"
#include "ui/VantorCtrlUnit.h"

#include <QCloseEvent>
#include <QIcon>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <functional>

namespace {

constexpr int DesignClientWidth = 409;
constexpr int DesignClientHeight = 328;
constexpr int PollInterval = 200;
// While the card is gone, the timer looks for it once a second.
constexpr int ReopenInterval = 1000;
// A window dragged or resized sends many events a second; its place and
// extent are written at most this often, and this soon after it stops.
constexpr int SettingsWriteInterval = 500;
constexpr char SourceTextName[] = "Unit1.cpp";

// The notification StripPresParamChanged posts to the window itself.
const QEvent::Type PresParamChangedEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

std::string N(int64_t value)
{
    return std::to_string(value);
}

std::string TrueFalse(bool value)
{
    return value ? "true" : "false";
}

// A removed strip or notice goes before the new ones are made, so that the
// two sets never take memory at once. Under a question box or the pass a
// strip's handler may still be on the stack: there it leaves the screen at
// once and memory once the event loop is back.
void Discard(QWidget* widget, bool handlersBelow)
{
    if (!widget)
        return;
    if (!handlersBelow) {
        delete widget;
        return;
    }
    widget->hide();
    widget->deleteLater();
}

std::string CodeAddress(uintptr_t address)
{
    char text[2 * sizeof address + 1];
    std::snprintf(text, sizeof text, "%08" PRIXPTR, address);
    return text;
}

}  // namespace

TForm1::TForm1()
{
    Form1OnCreate();
}

TForm1::~TForm1()
{
    Form1OnDestroy();
    TApplication::Instance()->SetOnDisplayLost(nullptr);
    TApplication::Instance()->SetOnException(nullptr);
}

void TForm1::SetDebugWindow(TForm2* form2)
{
    Form2_ = form2;
}

void TForm1::SetAboutDialog(TAboutDlg* aboutDlg)
{
    AboutDlg_ = aboutDlg;
}

// ---------------------------------------------------------------- lifecycle

void TForm1::Form1OnCreate()
{
    TApplication::Instance()->SetOnException(std::bind_front(&TForm1::OnException, this));
    TApplication::Instance()->SetOnDisplayLost(std::bind_front(&TForm1::DisplayLost, this));

    setWindowTitle(QString::fromStdString(ProgramTitle));
    setWindowIcon(QIcon(DrawProductPicture()));
    if (const auto font = DesignFont())
        setFont(*font);
    resize(DesignClientWidth, DesignClientHeight);
    KeepColorsWhenInactive(*this);
    SetMinimized(true);

    ScrollArea_ = new QScrollArea(this);
    ScrollArea_->setFrameShape(QFrame::NoFrame);
    ScrollArea_->setWidgetResizable(false);
    // Tab goes to the strips' controls; the area scrolls to the one focused.
    ScrollArea_->setFocusPolicy(Qt::NoFocus);
    // A bar only where the strips do not fit, in either direction.
    ScrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Panel1_ = new QWidget;
    ScrollArea_->setWidget(Panel1_);
    Timer1_ = new QTimer(this);
    connect(Timer1_, &QTimer::timeout, this, &TForm1::Timer1OnTimer);
    Questions_ = std::make_unique<QuestionRoutine>(
        *Timer1_, [this] { PostClose(); },
        [this] { QCoreApplication::postEvent(this, new QEvent(PresParamChangedEvent)); });
    CardEvents_ = std::make_unique<CardEventWatch>([this] { CardEventsArrived(); });
    Questions_->SetEventWatch(CardEvents_.get());
    CreateMenu();

    MaxPanelHeight_ = 100;
    MaxPanelWidth_ = 100;
    SetPanelLimits();
    FormBuilt_ = false;

    Settings_ = SettingsStore::Open(SettingsFileName);
    GeometrySave_ = new CoalescedCall(SettingsWriteInterval, [this] { SaveSettings(); }, this);
    ReadFormSettings();

    ShowDBGMI_->setChecked(false);
    ReverseSortMI_->setChecked(SortReversed_);
    HideUnusedCtrlsMI_->setChecked(HideUnusedCtrls_);
    VerticalMI_->setChecked(StackVertical_);
    MenuItem1_->setChecked(MasterMode_);
    AllVolumesMI_->setChecked(Kinds_.allVolumes);
    CaptureMI_->setChecked(Kinds_.capture);
    SelectStoredExtent();

    ControlsList_.clear();
    VolumeControls_.clear();
    VantorControls_.clear();
    AboutTextLines_.clear();
    CpuCount = 0;
    CpuName.clear();
}

void TForm1::CreateMenu()
{
    PopupMenu1_ = new QMenu(this);
    auto item = [this](const char* caption, void (TForm1::*handler)(), bool checkable) {
        QAction* action = PopupMenu1_->addAction(caption);
        action->setCheckable(checkable);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    AboutMI_ = item("About Korbello", &TForm1::AboutMIOnClick, false);
    ShowDBGMI_ = item("Show debug window", &TForm1::ShowDBGMIOnClick, true);
    HideUnusedCtrlsMI_ = item("Hide unused controls", &TForm1::HideUnusedCtrlsMIOnClick, true);
    MenuItem1_ = item("Master mode", &TForm1::MenuItem1OnClick, true);
    VerticalMI_ = item("Stack vertically", &TForm1::VerticalMIOnClick, true);
    ReverseSortMI_ = item("Reverse sort", &TForm1::ReverseSortMIOnClick, true);
    AllVolumesMI_ = item("Show all volumes", &TForm1::AllVolumesMIOnClick, true);
    CaptureMI_ = item("Show capture channels", &TForm1::CaptureMIOnClick, true);
    RebuildFormPupMI_ = item("Rebuild form", &TForm1::RebuildFormPupMIOnClick, false);
    SoundCardMI_ = new SoundCardMenu(PopupMenu1_, Session_, std::bind_front(&TForm1::SoundCardMIOnClick, this));
    PopupMenu1_->addMenu(SoundCardMI_);
    PopupMenu1_->addSeparator();
    CloseMI_ = item("Close", &TForm1::CloseMIOnClick, false);
    if (const auto font = DesignFont())
        PopupMenu1_->setFont(*font);
    connect(PopupMenu1_, &QMenu::aboutToShow, this, &TForm1::PopupMenu1OnPopup);
}

void TForm1::ReadFormSettings()
{
    const ScreenPoint centred{(ScreenWidth() - OuterWidth()) / 2, (ScreenHeight() - OuterHeight()) / 2};
    const IniFile& ini = Settings_->Values();
    const MainWindowSettings settings =
        ReadMainWindowSettings(ini, centred, {ScreenWidth(), ScreenHeight()}, DialogBackgroundColor);
    // The debug window does not exist yet; set-up logs this.
    SettingsReadError_ = ini.ReadError();
    ChosenCard_ = ReadChosenCard(ini);

    TakeStoredExtents(settings);
    SortReversed_ = settings.sortReversed;
    HideUnusedCtrls_ = settings.hideUnusedCtrls;
    BackgroundColor = settings.background;
    StackVertical_ = settings.stackVertical;
    MasterMode_ = settings.masterMode;
    Kinds_ = {.allVolumes = settings.allVolumes, .capture = settings.capture};
    SetLeft(settings.place.x);
    SetTop(settings.place.y);
}

void TForm1::FormOnSetupShow()
{
    Form1OnSetupShow();
}

void TForm1::Form1OnSetupShow()
{
    PresParamBound_ = true;
    Panel1_->setGeometry(0, 0, 0, 0);

    QueryDriver();
    if (!SettingsReadError_.empty())
        Log("Settings not read, defaults used: " + SettingsReadError_);

    LendSnapshotSections(true);
    if (Session_.Absent())
        WaitForChosenCard();
    else
        BuildCard();
    ApplyCommandLine();
}

void TForm1::QueryDriver()
{
    DriverVersion = uniaud_get_version();
    if (DriverVersion < 0)
        ShowError("uniaud_get_version: error $" + HexCode(DriverVersion));
    CardCount = uniaud_get_cards();
    if (CardCount < 0)
        ShowError("uniaud_get_cards: error $" + HexCode(CardCount));
    Session_.Start(ChosenCard_, CardFixedByEnvironment());
    CardNumber = Session_.Card();

    Log("Program start: " + NowText());
    Log("");
    CpuCount = ProcessorCount();
    Log("Number of CPU cores = " + N(CpuCount));
    CpuName = "Not available";
    Log("CPU name " + CpuName);

    if (!Session_.Absent())
        ReadControlCount();

    Log(ProgramTitle);
    Log("Uniaud32.sys version = " + VersionText(DriverVersion));
    Log("Number of cards detected = " + N(CardCount));
    Log("Using card number " + N(CardNumber));
    Log("number of controls = " + N(ControlCount));
    LogCards();
}

void TForm1::ReadControlCount()
{
    ControlCount = uniaud_mixer_get_ctls_number(CardNumber);
    if (ControlCount <= 0)
        ShowError("uniaud_mixer_get_ctls_number: error $" + HexCode(ControlCount));
}

// A card taken up after the start (one that came back, one the user
// chose): its controls are counted and every card is logged again.
void TForm1::LogCardControls()
{
    ReadControlCount();
    Log("number of controls = " + N(ControlCount));
    LogCards();
}

void TForm1::LogCards()
{
    for (int32_t card = 0; card < CardCount; ++card) {
        Log("");
        int32_t rc = uniaud_get_card_info(card, &CardInfo_);
        if (rc < 0)
            ShowError("uniaud_get_card_info: error $" + HexCode(rc));
        // The driver fills zero-terminated arrays; bound the read all the same.
        auto text = [](const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); };
        Log("CardInfo.card: " + N(CardInfo_.card));
        Log("CardInfo.id: " + text(CardInfo_.id, sizeof CardInfo_.id));
        Log("CardInfo.Driver: " + text(CardInfo_.driver, sizeof CardInfo_.driver));
        Log("CardInfo.Name: " + text(CardInfo_.name, sizeof CardInfo_.name));
        if (card == CardNumber) {
            CardName_ = rc < 0 ? "" : text(CardInfo_.name, sizeof CardInfo_.name);
            Session_.Identified(card, rc < 0 ? "" : text(CardInfo_.id, sizeof CardInfo_.id));
        }
        Log("CardInfo.LongName: " + text(CardInfo_.longname, sizeof CardInfo_.longname));
        Log("CardInfo.MixerName: " + text(CardInfo_.mixername, sizeof CardInfo_.mixername));
        Log("CardInfo.Components: " + text(CardInfo_.components, sizeof CardInfo_.components));
    }
}

bool HideRequested(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return false;
    const std::string first = AsciiLower(arguments.front());
    return first == "-hide" || first == "/hide";
}

void TForm1::ApplyCommandLine()
{
    SetMinimized(HideRequested(TApplication::Instance()->Arguments()));
}

void TForm1::Form1OnDestroy()
{
    if (Ended_)
        return;
    Ended_ = true;
    Questions_->SetEnding();
    Timer1_->stop();
    CardEvents_->Stop();
    SaveState();
    LendSnapshotSections(false);
    SaveSettings();
    Log("");
    Log("Normal program end: " + NowText());
    SaveDebugLog();
    RemoveStrips();
    AboutTextLines_.clear();
    ControlsList_.clear();
    VolumeControls_.clear();
}

// The process ends on its way out of the event loop, without destroying
// the window: the run ends here as "Close" or a termination signal ends it,
// snapshot, settings and log saved.
void TForm1::DisplayLost()
{
    Log("");
    Log("Display connection lost: " + NowText());
    Form1OnDestroy();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    TForm::closeEvent(event);
    if (event->isAccepted()) {
        Questions_->SetEnding();
        QCoreApplication::quit();
    }
}

void TForm1::OnException(QObject*, const std::exception& error, uintptr_t address)
{
    Log(std::string(error.what()) + " occurred at " + CodeAddress(address));
}

// ------------------------------------------------------------ log, questions

void TForm1::Log(const std::string& text)
{
    if (Form2_)
        Form2_->AddLine(CutText(text));
}

void TForm1::LogFirstBuild(const std::string& text)
{
    if (!FormBuilt_)
        Log(text);
}

void TForm1::ShowError(const std::string& text)
{
    AskUser("Error: ", text, ". Close the program?", "Message", MessageIcon::Question, MessageAnswer::Yes);
}

void TForm1::ShowWarning(const std::string& text)
{
    AskUser("Warning: ", text, ". Ignore & continue?", "Warning", MessageIcon::Warning, MessageAnswer::No);
}

void TForm1::AskUser(const std::string& logPrefix, const std::string& text, const std::string& question,
                     const std::string& title, MessageIcon icon, MessageAnswer endingAnswer)
{
    if (Form2_)
        Form2_->AddLine(CutText(logPrefix + text));
    SaveDebugLog();
    // Once the program is ending the report is logged, but not asked.
    Questions_->Ask(title, CutText(text + question), icon, endingAnswer);
}

// A log that cannot be written is reported like any exception, and the
// caller goes on: losing the log file must not cost the user a question
// or the rest of the start-up.
void TForm1::SaveDebugLog()
{
    if (!Form2_)
        return;
    try {
        Form2_->SaveLog();
    } catch (const std::exception& error) {
        OnException(Form2_, error, ExceptionAddress(error));
    }
}

// ------------------------------------------------------------ mixer engine

int32_t TForm1::BuildControlsList(int32_t card)
{
    return ::BuildControlsList(card, ControlCount, ControlsList_, *this);
}

void TForm1::BuildVolumeControlsList()
{
    ::BuildVolumeControlsList(ControlsList_, VolumeControls_, Kinds_);
}

// A card that has gone is not written to: one question was its report,
// not one for each move of a slider.
void TForm1::WriteVolumeControl(int32_t volumeId, int32_t value, int32_t channel)
{
    if (!uniaud_card_gone(CardNumber))
        ::WriteVolumeControl(*this, CardNumber, volumeId, value, channel);
}

void TForm1::WriteSwitchControl(int32_t switchId, bool state, int32_t channel)
{
    if (!uniaud_card_gone(CardNumber))
        ::WriteSwitchControl(*this, CardNumber, switchId, state, channel, SwitchValuesOf(VolumeControls_, switchId));
}

void TForm1::StripVolChange(TVantorControl*, int32_t volumeId, int32_t, int32_t value, int32_t channel)
{
    WriteVolumeControl(volumeId, value, channel);
}

void TForm1::StripSwChange(TVantorControl*, int32_t switchId, int32_t, bool state, int32_t channel)
{
    if (channel == 0)
        WriteSwitchControl(switchId, state, 0);
}

// The read-back waits on the card's change events and runs when they
// report one. A device that reports none is read on the timer instead.
// Subscribing comes after the strips were read: one pass finds what
// changed in between.
void TForm1::StartReadBack()
{
    if (!CardEvents_->Watch(CardNumber)) {
        Timer1_->start(PollInterval);
        return;
    }
    Timer1_->stop();
    RefreshControls();
}

// A descriptor of the card woke. Reading the events takes all that arrived
// together, and one pass follows them. An error or a hang-up is left to the
// pass's reads, which find a card that went; a card still there is read
// on the timer from then on.
void TForm1::CardEventsArrived()
{
    const int32_t answer = uniaud_mixer_query_events(CardNumber);
    if (answer == 0)
        return;
    if (answer < 0) {
        CardEvents_->Stop();
        Timer1_->start(PollInterval);
        RefreshControls();
        return;
    }
    RefreshChangedControls();
}

// Without change events, the events are asked on every tick, so that a
// change is read at the tick after it; a tick that finds none is left out
// (see ReadBackSchedule).
void TForm1::Timer1OnTimer()
{
    if (Presence_.Gone())
        CheckCardBack();
    else if (PassSchedule_.PassDue(uniaud_mixer_query_events(CardNumber)))
        RefreshControls();
}

void TForm1::RefreshControls()
{
    RefreshStrips(ChangedControls());
}

void TForm1::RefreshChangedControls()
{
    ChangedControls reads;
    reads.Fetch(CardNumber);
    RefreshStrips(reads);
}

void TForm1::RefreshStrips(const ChangedControls& reads)
{
    Questions_->BeginPass();
    // Index loop: a question inside the pass may not change the strips (a
    // rebuild waits for the pass), so the list stays valid throughout.
    for (std::size_t i = 0; i < VantorControls_.size(); ++i)
        if (reads.Names(*VantorControls_[i]))
            RefreshStrip(*VantorControls_[i], MasterMode_, CardNumber, *this);
    Questions_->EndPass();
    // The pass found the card gone: the rebuild that follows shows the notice.
    if (!Presence_.Gone() && uniaud_card_gone(CardNumber))
        PostPresParamChanged();
}

// ------------------------------------------------------------ card presence

// The card went: its channels as last read and shown are kept, the strips
// give way to the notice, and the timer looks for the card once a second
// instead of reading it. Its descriptors are no longer waited on: the
// handle they belong to is closed when the card is opened anew.
void TForm1::CardLost()
{
    CardEvents_->Stop();
    KeepLostCard();
    ControlsList_.clear();
    VolumeControls_.clear();
    BuildForm();
    Timer1_->start(ReopenInterval);
}

void TForm1::KeepLostCard()
{
    Presence_.Lost(VolumeControls_, {VantorControls_.begin(), VantorControls_.end()});
    LogCardLost();
}

void TForm1::LogCardLost()
{
    Log("Card lost: " + CardDescription() + ", " + NowText());
    SaveDebugLog();
}

// Which device went: the name it is opened as, and the card's own name
// when it told it.
std::string TForm1::CardDescription() const
{
    const std::string device = uniaud_card_device(CardNumber);
    return CardName_.empty() ? device : device + " (" + CardName_ + ")";
}

// For the notice: the card's own name says more to a user than the device's,
// and a chosen card not found has only its id.
std::string TForm1::CardShownName() const
{
    if (!CardName_.empty())
        return CardName_;
    return Session_.Absent() ? Session_.CardId() : uniaud_card_device(CardNumber);
}

// Once a second while the card is gone. A card that answers again is built
// as at start-up; it may be another card in the same slot.
void TForm1::CheckCardBack()
{
    if (!Session_.LookForCard())
        return;
    CardNumber = Session_.Card();
    Log("Card back: " + std::string(uniaud_card_device(CardNumber)) + ", " + NowText());
    SaveDebugLog();
    LogCardControls();
    BuildControlsList(CardNumber);
    if (uniaud_card_gone(CardNumber)) {
        LogCardLost();  // gone again before it was built: still waiting
        return;
    }
    BuildVolumeControlsList();
    // A card never shown since the start gets the snapshot, as at start-up.
    // In master mode the window wins; otherwise it takes the card's values.
    if (Presence_.LastKnown().empty())
        RestoreState();
    else if (MasterMode_)
        Presence_.PutBackShownValues(VolumeControls_, *this);
    Presence_.Returned();
    TakeStoredExtents(ReadMainWindowSettings(Settings_->Values(), {Left(), Top()}, {ScreenWidth(), ScreenHeight()},
                                             DialogBackgroundColor));
    BuildForm();
    StartReadBack();
}

// The card the settings name is not there: it is waited for as a card that
// went, and the menu offers the others meanwhile.
void TForm1::WaitForChosenCard()
{
    Log("Chosen card not found: " + Session_.CardId() + ", " + NowText());
    SaveDebugLog();
    CardName_.clear();
    Presence_.Lost({}, {});
    ControlsList_.clear();
    VolumeControls_.clear();
    BuildForm();
    Timer1_->start(ReopenInterval);
}

// A card that KORBELLO_CTL names for one run, other than the one chosen,
// has the snapshot sections for that run; the chosen card gets them back
// at the end, so that the choice and its snapshot stay as they were. The
// next save writes the move.
void TForm1::LendSnapshotSections(bool lend)
{
    if (!CardFixedByEnvironment() || ChosenCard_.empty())
        return;
    IniFile& ini = Settings_->Values();
    if (lend)
        SwitchSnapshot(ini, ChosenCard_, Session_.CardId());
    else
        SwitchSnapshot(ini, Session_.CardId(), ChosenCard_);
}

// The card in use is read and shown as at start-up, with its snapshot, and
// its read-back starts. A card already gone is reported as ever and waited for.
void TForm1::BuildCard()
{
    BuildControlsList(CardNumber);
    BuildVolumeControlsList();
    RestoreState();
    BuildForm();
    if (uniaud_card_gone(CardNumber))
        CardLost();
    else
        StartReadBack();
}

// The user turns to another card: the card in use is saved as at the end,
// its snapshot put away and the chosen card's taken out, and the window is
// built for the chosen card as at start-up.
void TForm1::SoundCardMIOnClick(int32_t card)
{
    if (card == CardNumber && !Presence_.Gone())
        return;
    // The card in use is no longer waited on; the chosen one is, once built.
    CardEvents_->Stop();
    SaveState();
    const std::string fromId = Session_.CardId();
    const std::string toId = Session_.Choose(card);
    CardNumber = card;
    SwitchSnapshot(Settings_->Values(), fromId, toId);
    if (!CardFixedByEnvironment())
        StoreChosenCard(Settings_->Values(), toId);
    SaveSettings();
    Presence_.Returned();
    Log("");
    Log("Card chosen: " + std::string(uniaud_card_device(CardNumber)) + ", " + NowText());
    Log("Using card number " + N(CardNumber));
    LogCardControls();
    FormBuilt_ = false;  // the build is logged as the first one was
    BuildCard();
    SaveDebugLog();
}

// At start-up, and for a card that comes back, which is sized as at
// start-up: by the extent the settings hold for its view, the one the
// window had when the card went.
void TForm1::TakeStoredExtents(const MainWindowSettings& settings)
{
    SavedHeightAll_ = settings.heightAll;
    SavedHeightUsed_ = settings.heightUsed;
    SavedWidthAll_ = settings.widthAll;
    SavedWidthUsed_ = settings.widthUsed;
}

// ------------------------------------------------------------ snapshot

// Sections are named by position, and a control that does not answer at the
// end moves every later channel up: a partial re-read only refreshes the
// sections that already describe the channels it found.
void TForm1::SaveState()
{
    int32_t unread = 0;
    if (!Presence_.Gone()) {
        unread = BuildControlsList(CardNumber);
        if (uniaud_card_gone(CardNumber))
            KeepLostCard();
        else
            BuildVolumeControlsList();
    }
    IniFile& ini = Settings_->Values();
    if (Presence_.Gone()) {
        // A card that is gone leaves the values last read from it and shown,
        // in the sections of the channels the window had.
        ::SaveState(ini, Presence_.LastKnown());
    } else if (unread == 0) {
        ::SaveState(ini, VolumeControls_);
    } else {
        const std::size_t saved = SaveReadChannels(ini, VolumeControls_);
        Log("SaveState: " + N(unread) + " of " + N(ControlCount) + " controls could not be read; " +
            N(static_cast<int64_t>(saved)) + " of " + N(static_cast<int64_t>(VolumeControls_.size())) +
            " channels saved in their own sections, every other section kept");
    }
    SaveSettings();
}

void TForm1::RestoreState()
{
    ::RestoreState(Settings_->Values(), VolumeControls_, *this);
}

// Writes every change not yet written, window places and extents included.
void TForm1::SaveSettings()
{
    std::string error;
    if (!Settings_->Save(&error))
        Log("Settings not saved: " + error);
    if (!Settings_->InPlaceReason().empty())
        WarnInPlaceWrite(SettingsFileName, Settings_->InPlaceReason());
}

void TForm1::SaveGeometrySoon()
{
    if (Settings_->Unsaved())
        GeometrySave_->Request();
}

// A file rewritten in place may be left half written by a crash or a power
// cut; the user hears of it once a run, in the log and on the terminal,
// since the directory is theirs to fix.
void TForm1::WarnInPlaceWrite(const std::string& file, const std::string& reason)
{
    if (!InPlaceWarned_.insert(file).second)
        return;
    const std::string text = "Written in place, without a temporary copy: " + reason;
    Log(text);
    std::fprintf(stderr, "korbello: %s\n", text.c_str());
}

void TForm1::StoreOption(ViewOption option, bool value)
{
    ::StoreOption(Settings_->Values(), option, value);
    SaveSettings();
}

// ------------------------------------------------------------ layout

// The window keeps room for the bar along the stacking even while the
// strips fit and the bar is hidden, so that the bar never covers a strip
// when it appears; and a pixel more where the window system may take one.
int TForm1::VerticalScrollBarWidth() const
{
    return ScrollArea_->verticalScrollBar()->sizeHint().width() + ScaleRoundingLoss(this);
}

int TForm1::HorizontalScrollBarHeight() const
{
    return ScrollArea_->horizontalScrollBar()->sizeHint().height() + ScaleRoundingLoss(this);
}

void TForm1::SelectStoredExtent()
{
    StoredHeight_ = HideUnusedCtrls_ ? &SavedHeightUsed_ : &SavedHeightAll_;
    StoredWidth_ = HideUnusedCtrls_ ? &SavedWidthUsed_ : &SavedWidthAll_;
}

void TForm1::RemoveStrips()
{
    const bool handlersBelow = Questions_->Busy();
    for (TVantorControl* strip : VantorControls_)
        Discard(strip, handlersBelow);
    VantorControls_.clear();
}

void TForm1::RemoveNotice()
{
    Discard(Warning_, Questions_->Busy());
    Warning_ = nullptr;
}

// Nothing to show: the notice takes the place of the strips. Strips of an
// earlier build go too, so that a card that vanished is not polled for
// channels it no longer has. A card that is gone is named, and so is a card
// without channels, with a word on choosing another.
void TForm1::ShowNotice()
{
    RemoveStrips();
    RemoveNotice();
    // Only a card that is there and lacks channels can have some under an
    // option, or have another card chosen instead: it is named.
    QStringList hints;
    if (CardCount >= 1 && DriverVersion >= 0 && !Presence_.Gone()) {
        for (const std::string& hint : HiddenChannelHints(ControlsList_, Kinds_))
            hints << QString::fromStdString(hint);
        hints << QStringLiteral("A right click chooses another card.");
        if (!CardName_.empty())
            hints << QStringLiteral("Card: ") + QString::fromStdString(CardName_);
    }
    Warning_ = new TVantorWarning(Panel1_, Presence_.Gone() ? QString::fromStdString(CardShownName()) : QString(),
                                  hints);
    Warning_->SetColor(BackgroundColor);
    SetLeftBottom(Warning_, 0, 0);
    Warning_->show();
}

void TForm1::BuildForm()
{
    const int top = Top();
    const int left = Left();
    int32_t contentHeight = 0;
    int32_t contentWidth = 0;

    if (VolumeControls_.empty() || CardCount < 1 || DriverVersion < 0) {
        ShowNotice();
        contentHeight = Warning_->height();
        contentWidth = Warning_->width();
    } else {
        BuildStrips(contentHeight, contentWidth);
    }

    Panel1_->setGeometry(0, 0, contentWidth, contentHeight);
    SetPanelLimits();
    SizeWindowToContent(contentHeight, contentWidth);
    PassSchedule_.FullPassNext();
    SetLeft(left);
    SetTop(std::max(top, 0));
    KeepOnScreen();
    FormBuilt_ = true;
}

// One strip per channel, in the order of the view options; content height
// and width grow with the strips.
void TForm1::BuildStrips(int32_t& contentHeight, int32_t& contentWidth)
{
    RemoveStrips();
    RemoveNotice();
    const auto n = static_cast<int32_t>(VolumeControls_.size());
    Log("");
    LogFirstBuild("BuildForm");
    LogFirstBuild("---------");
    LogFirstBuild("VolumeControls.count: " + N(n));
    Panel1_->setGeometry(0, 0, 0, 0);
    SuspendDrawing(this);
    auto extentOf = [this](bool stereo) {
        const QSize size = TVantorControl::SizeFor(stereo, StackVertical_);
        return Extent{size.width(), size.height()};
    };
    const LayoutPlan plan = PlanLayout(VolumeControls_, {.sortReversed = SortReversed_,
                                                         .stackVertical = StackVertical_,
                                                         .hideUnusedCtrls = HideUnusedCtrls_,
                                                         .monoStrip = extentOf(false),
                                                         .stereoStrip = extentOf(true)});
    for (const PlannedStrip& planned : plan.strips) {
        const VolumeControl& channel = VolumeControls_[planned.channel];
        LogFirstBuild("i: " + N(planned.pass));
        LogFirstBuild("VolumeControl.VolumeId: " + N(channel.VolumeId));
        LogFirstBuild("VolumeControl.VolumeName: " + channel.VolumeName);
        LogFirstBuild("VolumeControl.SwitchId: " + N(channel.SwitchId));
        LogFirstBuild("Enabled 1: " + TrueFalse(planned.switchedOn));
        LogFirstBuild("Enabled 2: " + TrueFalse(planned.inUse));
        LogFirstBuild("AVolumeControl^.volumeIndex: " + N(channel.volumeIndex));
        if (planned.shown)
            CreateStrip(channel, planned.pass, planned.offset);
        else
            LogFirstBuild("Skipped AVolumeControl^.VolumeName: " + channel.VolumeName);
        LogFirstBuild("");
    }
    contentHeight = plan.content.height;
    contentWidth = plan.content.width;
    ChainTabOrder(VantorControls_, StackVertical_);
    ResumeDrawing(this);
}

void TForm1::CreateStrip(const VolumeControl& channel, int32_t pass, int32_t offset)
{
    const bool stereo = channel.Channels == 2;
    auto* strip = new TVantorControl(Panel1_, stereo, StackVertical_);
    strip->SetOnPresParamChanged(std::bind_front(&TForm1::StripPresParamChanged, this));
    strip->SetOnVolChange(std::bind_front(&TForm1::StripVolChange, this));
    strip->SetOnSwChange(std::bind_front(&TForm1::StripSwChange, this));
    strip->SetIdx(pass);
    strip->SetVolId(channel.VolumeId);
    strip->SetVolumeName(CutText(channel.VolumeName + (channel.volumeIndex != 0 ? N(channel.volumeIndex) : "")));
    strip->SetMaster(channel.IsMaster);
    strip->SetCapture(channel.IsCapture);
    strip->SetDbScale(DbScale::Read(CardNumber, channel.VolumeId, channel.VolumeMin, channel.VolumeMax));
    // Before the positions: a read-only volume's build writes nothing.
    strip->SetVolReadOnly(channel.VolumeReadOnly);
    strip->SetSwReadOnly(channel.SwitchReadOnly);
    if (StackVertical_)
        ::SetBottom(strip, offset);
    else
        ::SetLeft(strip, offset);
    strip->SetLeftMin(channel.VolumeMin);
    strip->SetLeftMax(channel.VolumeMax);
    strip->SetLeftPos(channel.VolumeValue[0]);
    if (stereo) {
        strip->SetRightMin(channel.VolumeMin);
        strip->SetRightMax(channel.VolumeMax);
        strip->SetRightPos(channel.VolumeValue[1]);
    }
    strip->SetHasSwitch(channel.HasSwitch);
    strip->SetSwId(channel.SwitchId);
    strip->SetActive(channel.SwitchState[0]);
    strip->SetActiveEbEnabled(channel.HasSwitch && !channel.SwitchReadOnly);
    strip->show();
    VantorControls_.push_back(strip);
}

// The whole frame, title bar and lower edge, fits into the screen's
// available area: the client may take that area less the frame, which is
// the window system's once it has reported one.
void TForm1::SetPanelLimits()
{
    const QRect area = AvailableArea();
    const QMargins frame = FrameMargins();
    PanelHeightLimit_ = area.height() - frame.top() - frame.bottom();
    PanelWidthLimit_ = area.width() - frame.left() - frame.right();
}

void TForm1::SizeWindowToContent(int32_t contentHeight, int32_t contentWidth)
{
    // A stored extent is the user's choice for this start only; later
    // builds fit the content.
    if (StackVertical_) {
        const WindowExtent window = PlanWindowExtent(contentHeight, PanelHeightLimit_, *StoredHeight_);
        MaxPanelHeight_ = window.maxPanel;
        if (window.storedUsed)
            *StoredHeight_ = -1;
        resize(std::min(VerticalScrollBarWidth() + contentWidth, PanelWidthLimit_), window.extent);
    } else {
        const WindowExtent window = PlanWindowExtent(contentWidth, PanelWidthLimit_, *StoredWidth_);
        MaxPanelWidth_ = window.maxPanel;
        if (window.storedUsed)
            *StoredWidth_ = -1;
        resize(window.extent, std::min(HorizontalScrollBarHeight() + contentHeight, PanelHeightLimit_));
    }
}

void TForm1::FormOnResize()
{
    if (!ScrollArea_)
        return;
    ScrollArea_->setGeometry(0, 0, ClientWidth(), ClientHeight());
    if (FrameRule_.ResizeArrived())
        QTimer::singleShot(0, this, &TForm1::CheckFrameExtent);
}

void TForm1::CheckFrameExtent()
{
    const Extent allowed{StackVertical_ ? Panel1_->width() + VerticalScrollBarWidth() : MaxPanelWidth_,
                         StackVertical_ ? MaxPanelHeight_ : Panel1_->height() + HorizontalScrollBarHeight()};
    if (const auto restored = FrameRule_.Check(FramePos(), {ClientWidth(), ClientHeight()}, allowed))
        SetFramePos(*restored);

    Panel1_->move(0, 0);
    ScrollArea_->verticalScrollBar()->setValue(0);
    ScrollArea_->horizontalScrollBar()->setValue(0);

    // Only strips have an extent the user gives them. The notice (no card,
    // no channel, a card that is gone) and the design size before the first
    // build, stored, would shrink the strips of the next start to them.
    if (VantorControls_.empty())
        return;
    StoreMainWindowExtent(Settings_->Values(), StackVertical_, HideUnusedCtrls_,
                          StackVertical_ ? ClientHeight() : ClientWidth());
    SaveGeometrySoon();
}

// ------------------------------------------------------------ menu, moves

void TForm1::contextMenuEvent(QContextMenuEvent* event)
{
    OpenPopupMenu(PopupMenu1_, event->globalPos(), event->reason() == QContextMenuEvent::Keyboard);
}

void TForm1::PopupMenu1OnPopup()
{
    ShowDBGMI_->setChecked(Form2_ && Form2_->isVisible());
}

void TForm1::AboutMIOnClick()
{
    if (!AboutDlg_)
        return;
    AboutDlg_->show();
    AboutDlg_->raise();
    AboutDlg_->activateWindow();
}

void TForm1::ShowDBGMIOnClick()
{
    if (!Form2_)
        return;
    if (ShowDBGMI_->isChecked()) {
        Form2_->show();
        Form2_->raise();
    } else {
        Form2_->hide();
    }
}

void TForm1::HideUnusedCtrlsMIOnClick()
{
    HideUnusedCtrls_ = !HideUnusedCtrls_;
    HideUnusedCtrlsMI_->setChecked(HideUnusedCtrls_);
    SelectStoredExtent();
    RebuildAll();
    StoreOption(ViewOption::HideUnusedCtrls, HideUnusedCtrls_);
}

void TForm1::MenuItem1OnClick()
{
    MasterMode_ = !MasterMode_;
    MenuItem1_->setChecked(MasterMode_);
    PassSchedule_.FullPassNext();
    StoreOption(ViewOption::MasterMode, MasterMode_);
}

void TForm1::VerticalMIOnClick()
{
    StackVertical_ = !StackVertical_;
    VerticalMI_->setChecked(StackVertical_);
    RebuildAll();
    StoreOption(ViewOption::StackVertical, StackVertical_);
}

void TForm1::ReverseSortMIOnClick()
{
    SortReversed_ = !SortReversed_;
    ReverseSortMI_->setChecked(SortReversed_);
    RebuildAll();
    StoreOption(ViewOption::SortReversed, SortReversed_);
}

void TForm1::AllVolumesMIOnClick()
{
    Kinds_.allVolumes = !Kinds_.allVolumes;
    AllVolumesMI_->setChecked(Kinds_.allVolumes);
    RebuildAll();
    StoreOption(ViewOption::AllVolumes, Kinds_.allVolumes);
}

void TForm1::CaptureMIOnClick()
{
    Kinds_.capture = !Kinds_.capture;
    CaptureMI_->setChecked(Kinds_.capture);
    RebuildAll();
    StoreOption(ViewOption::Capture, Kinds_.capture);
}

void TForm1::RebuildFormPupMIOnClick()
{
    RebuildAll();
}

void TForm1::CloseMIOnClick()
{
    close();
}

void TForm1::RebuildAll()
{
    BuildControlsList(CardNumber);
    if (!Presence_.Gone() && uniaud_card_gone(CardNumber)) {
        CardLost();
        return;
    }
    BuildVolumeControlsList();
    BuildForm();
    // The new strips are read before they are first painted: a channel
    // without a switch is built off and turned on by the pass, and without
    // a timer no later pass would come until the card changed.
    if (CardEvents_->Watching())
        RefreshControls();
}

void TForm1::StripPresParamChanged(TVantorControl* sender)
{
    if (sender)
        BackgroundColor = sender->Color();
    PostPresParamChanged();
    StoreBackground(Settings_->Values(), BackgroundColor);
    SaveSettings();
}

void TForm1::PostPresParamChanged()
{
    Questions_->PostRebuild();
}

bool TForm1::event(QEvent* event)
{
    if (event->type() == PresParamChangedEvent) {
        Form1OnPresParamChanged();
        return true;
    }
    return TForm::event(event);
}

void TForm1::Form1OnPresParamChanged()
{
    if (!PresParamBound_)
        return;
    if (Questions_->HoldBackRebuild())
        return;
    RebuildAll();
}

// The frame the rule accepted was taken in another frame (at first the
// estimate the form designs assume): a new frame is no resize by the user,
// and the frame as it now stands is the accepted one.
void TForm1::FormOnFrameChanged()
{
    FrameRule_.Accept(FramePos());
}

void TForm1::FormOnMove()
{
    FrameRule_.Moved(FramePos());

    const ScreenPoint place{Left(), Top()};
    if (!OnScreen(place, {ScreenWidth(), ScreenHeight()}))
        return;
    StoreMainWindowPlace(Settings_->Values(), place);
    SaveGeometrySoon();
}

// The about dialog reads this at start-up, before the event loop runs and
// could route an exception: a file that cannot be read is reported here.
// The dialog asks for two blocks of the same file, which is read once.
void TForm1::ReadCommentBlock(const std::string& tag)
{
    try {
        if (!AboutSourceText_)
            AboutSourceText_ = ReadSourceText(ExecutableDir() + "/" + SourceTextName);
        FindCommentBlock(*AboutSourceText_, tag, AboutTextLines_);
    } catch (const std::exception& error) {
        OnException(this, error, ExceptionAddress(error));
    }
}
