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
#include "engine/Text.h"
#include "platform/Application.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/Geometry.h"
#include "platform/MessageBox.h"
#include "platform/ProgramError.h"
#include "platform/System.h"
#include "settings/CardSnapshots.h"
#include "settings/SettingsStore.h"
#include "ui/CardEventWatch.h"
#include "ui/ProgramWide.h"
#include "ui/QuestionRoutine.h"
#include "ui/SettingsBinding.h"
#include "ui/SoundCardMenu.h"
#include "uniaud/uniaud.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QIcon>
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
constexpr char SourceTextName[] = "Unit1.cpp";

// The notification StripPresParamChanged posts to the window itself.
const QEvent::Type PresParamChangedEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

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
    auto* panel1 = new QWidget;
    ScrollArea_->setWidget(panel1);
    Timer1_ = new QTimer(this);
    connect(Timer1_, &QTimer::timeout, this, &TForm1::Timer1OnTimer);
    Questions_ = std::make_unique<QuestionRoutine>(
        *Timer1_, [this] { PostClose(); },
        [this] { QCoreApplication::postEvent(this, new QEvent(PresParamChangedEvent)); });
    CardEvents_ = std::make_unique<CardEventWatch>([this] { CardEventsArrived(); });
    Questions_->SetEventWatch(CardEvents_.get());
    Strips_ = std::make_unique<StripPanel>(panel1, *Questions_,
                                           StripHandlers{std::bind_front(&TForm1::StripVolChange, this),
                                                         std::bind_front(&TForm1::StripSwChange, this),
                                                         std::bind_front(&TForm1::StripPresParamChanged, this)});
    CreateMenu();
    SetPanelLimits();

    Settings_ = std::make_unique<SettingsBinding>(
        SettingsStore::Open(SettingsFileName), [this](const std::string& text) { Log(text); }, this);
    ReadFormSettings();

    ShowDBGMI_->setChecked(false);
    ReverseSortMI_->setChecked(Strips_->Order().sortReversed);
    HideUnusedCtrlsMI_->setChecked(Strips_->Order().hideUnusedCtrls);
    VerticalMI_->setChecked(Strips_->Order().stackVertical);
    MenuItem1_->setChecked(Mixer_.MasterMode());
    AllVolumesMI_->setChecked(Mixer_.Kinds().allVolumes);
    CaptureMI_->setChecked(Mixer_.Kinds().capture);
    SelectStoredExtent();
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
    item("About Korbello", &TForm1::AboutMIOnClick, false);
    ShowDBGMI_ = item("Show debug window", &TForm1::ShowDBGMIOnClick, true);
    HideUnusedCtrlsMI_ = item("Hide unused controls", &TForm1::HideUnusedCtrlsMIOnClick, true);
    MenuItem1_ = item("Master mode", &TForm1::MenuItem1OnClick, true);
    VerticalMI_ = item("Stack vertically", &TForm1::VerticalMIOnClick, true);
    ReverseSortMI_ = item("Reverse sort", &TForm1::ReverseSortMIOnClick, true);
    AllVolumesMI_ = item("Show all volumes", &TForm1::AllVolumesMIOnClick, true);
    CaptureMI_ = item("Show capture channels", &TForm1::CaptureMIOnClick, true);
    item("Rebuild form", &TForm1::RebuildFormPupMIOnClick, false);
    SoundCardMI_ = new SoundCardMenu(PopupMenu1_, Mixer_.Session(), std::bind_front(&TForm1::SoundCardMIOnClick, this));
    PopupMenu1_->addMenu(SoundCardMI_);
    PopupMenu1_->addSeparator();
    item("Close", &TForm1::CloseMIOnClick, false);
    if (const auto font = DesignFont())
        PopupMenu1_->setFont(*font);
    connect(PopupMenu1_, &QMenu::aboutToShow, this, &TForm1::PopupMenu1OnPopup);
}

void TForm1::ReadFormSettings()
{
    const ScreenPoint centred{(ScreenWidth() - OuterWidth()) / 2, (ScreenHeight() - OuterHeight()) / 2};
    const MainWindowSettings settings =
        Settings_->Read(centred, {ScreenWidth(), ScreenHeight()}, DialogBackgroundColor);
    Strips_->Order() = {.sortReversed = settings.sortReversed,
                        .stackVertical = settings.stackVertical,
                        .hideUnusedCtrls = settings.hideUnusedCtrls};
    BackgroundColor = settings.background;
    Mixer_.SetMasterMode(settings.masterMode);
    Mixer_.SetKinds({.allVolumes = settings.allVolumes, .capture = settings.capture});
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
    Strips_->Widget()->setGeometry(0, 0, 0, 0);

    QueryDriver();
    // The debug window did not exist when the settings were read.
    if (!Settings_->ReadError().empty())
        Log("Settings not read, defaults used: " + Settings_->ReadError());

    Mixer_.LendSnapshotSections(Settings_->Values(), true);
    if (Mixer_.Session().Absent())
        WaitForChosenCard();
    else
        BuildCard();
    ApplyCommandLine();
}

void TForm1::QueryDriver()
{
    Mixer_.QueryDriver(ReadChosenCard(Settings_->Values()), CardFixedByEnvironment());
    Log("Program start: " + NowText());
    Log("");
    Log("Number of CPU cores = " + std::to_string(ProcessorCount()));
    Log("CPU name Not available");
    if (!Mixer_.Session().Absent())
        Mixer_.ReadControlCount();

    const DriverFacts facts = Mixer_.Facts();
    Log(ProgramTitle);
    Log("Uniaud32.sys version = " + VersionText(facts.driverVersion));
    Log("Number of cards detected = " + std::to_string(facts.cardCount));
    Log("Using card number " + std::to_string(facts.cardNumber));
    Log("number of controls = " + std::to_string(facts.controlCount));
    Mixer_.LogCards();
}

// A card taken up after the start (one that came back, one the user
// chose): its controls are counted and every card is logged again.
void TForm1::LogCardControls()
{
    Mixer_.ReadControlCount();
    Log("number of controls = " + std::to_string(Mixer_.Facts().controlCount));
    Mixer_.LogCards();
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
    Mixer_.LendSnapshotSections(Settings_->Values(), false);
    Settings_->Save();
    Log("");
    Log("Normal program end: " + NowText());
    SaveDebugLog();
    Strips_->Clear();
    AboutTextLines_.clear();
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

void TForm1::WarnInPlaceWrite(const std::string& file, const std::string& reason)
{
    Settings_->WarnInPlaceWrite(file, reason);
}

// ------------------------------------------------------------ mixer

int32_t TForm1::BuildControlsList(int32_t)
{
    return Mixer_.BuildControlsList();
}

void TForm1::BuildVolumeControlsList()
{
    Mixer_.BuildVolumeControlsList();
}

void TForm1::WriteVolumeControl(int32_t volumeId, int32_t value, int32_t channel)
{
    Mixer_.WriteVolumeControl(volumeId, value, channel);
}

void TForm1::WriteSwitchControl(int32_t switchId, bool state, int32_t channel)
{
    Mixer_.WriteSwitchControl(switchId, state, channel);
}

void TForm1::StripVolChange(TVantorControl*, int32_t volumeId, int32_t, int32_t value, int32_t channel)
{
    Mixer_.WriteVolumeControl(volumeId, value, channel);
}

void TForm1::StripSwChange(TVantorControl*, int32_t switchId, int32_t, bool state, int32_t channel)
{
    Mixer_.StripSwitched(switchId, state, channel);
}

void TForm1::RestoreState()
{
    Mixer_.RestoreState(Settings_->Values());
}

void TForm1::SaveState()
{
    if (Mixer_.SaveState(Settings_->Values(), Strips_->ShownStrips()))
        LogCardLost();
    Settings_->Save();
}

// ------------------------------------------------------------ read-back

// The read-back waits on the card's change events and runs when they
// report one. A device that reports none is read on the timer instead.
// Subscribing comes after the strips were read: one pass finds what
// changed in between.
void TForm1::StartReadBack()
{
    if (!CardEvents_->Watch(Mixer_.Card())) {
        Timer1_->start(PollInterval);
        return;
    }
    Timer1_->stop();
    RefreshControls();
}

void TForm1::CardEventsArrived()
{
    const WakeAnswer answer = Mixer_.EventsArrived();
    if (answer == WakeAnswer::Nothing)
        return;
    if (answer == WakeAnswer::PassThenPoll) {
        CardEvents_->Stop();
        Timer1_->start(PollInterval);
    }
    RefreshControls();
}

void TForm1::Timer1OnTimer()
{
    if (Mixer_.Presence().Gone())
        CheckCardBack();
    else if (Mixer_.PassDueOnTick())
        RefreshControls();
}

void TForm1::RefreshControls()
{
    Questions_->BeginPass();
    // Index loop: a question inside the pass may not change the strips (a
    // rebuild waits for the pass), so the list stays valid throughout.
    const std::vector<TVantorControl*>& strips = Strips_->Strips();
    for (std::size_t i = 0; i < strips.size(); ++i)
        Mixer_.ReadBack(*strips[i]);
    Questions_->EndPass();
    // The pass found the card gone: the rebuild that follows shows the notice.
    if (Mixer_.WentUnnoticed())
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
    Mixer_.Lose(Strips_->ShownStrips());
    LogCardLost();
    Mixer_.ForgetChannels();
    BuildForm();
    Timer1_->start(ReopenInterval);
}

void TForm1::LogCardLost()
{
    Log("Card lost: " + Mixer_.CardDescription() + ", " + NowText());
    SaveDebugLog();
}

// A card that answers again is built as at start-up, and sized by the
// extents the settings hold for its view.
void TForm1::CheckCardBack()
{
    if (!Mixer_.LookForCard())
        return;
    Log("Card back: " + std::string(uniaud_card_device(Mixer_.Card())) + ", " + NowText());
    SaveDebugLog();
    LogCardControls();
    if (!Mixer_.TakeBack(Settings_->Values())) {
        LogCardLost();  // gone again before it was built: still waiting
        return;
    }
    Settings_->TakeStoredExtents(ReadMainWindowSettings(Settings_->Values(), {Left(), Top()},
                                                        {ScreenWidth(), ScreenHeight()}, DialogBackgroundColor));
    BuildForm();
    StartReadBack();
}

// The card the settings name is not there: it is waited for as a card that
// went, and the menu offers the others meanwhile.
void TForm1::WaitForChosenCard()
{
    Log("Chosen card not found: " + Mixer_.Session().CardId() + ", " + NowText());
    SaveDebugLog();
    Mixer_.WaitForChosenCard();
    BuildForm();
    Timer1_->start(ReopenInterval);
}

// The card in use is read and shown as at start-up, with its snapshot, and
// its read-back starts. A card already gone is reported as ever and waited for.
void TForm1::BuildCard()
{
    Mixer_.BuildControlsList();
    Mixer_.BuildVolumeControlsList();
    RestoreState();
    BuildForm();
    if (uniaud_card_gone(Mixer_.Card()))
        CardLost();
    else
        StartReadBack();
}

// The user turns to another card: the card in use is saved as at the end,
// and the window is built for the chosen card as at start-up.
void TForm1::SoundCardMIOnClick(int32_t card)
{
    if (Mixer_.InUse(card))
        return;
    // The card in use is no longer waited on; the chosen one is, once built.
    CardEvents_->Stop();
    SaveState();
    Mixer_.Choose(card, Settings_->Values());
    Settings_->Save();
    Log("");
    Log("Card chosen: " + std::string(uniaud_card_device(card)) + ", " + NowText());
    Log("Using card number " + std::to_string(card));
    LogCardControls();
    FormBuilt_ = false;  // the build is logged as the first one was
    BuildCard();
    SaveDebugLog();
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
    Settings_->SelectStoredExtent(Strips_->Order().hideUnusedCtrls);
}

void TForm1::BuildForm()
{
    const int top = Top();
    const int left = Left();
    Extent content;
    if (Mixer_.NothingToShow()) {
        content = Strips_->ShowNotice(Mixer_.Facts(), Mixer_.Presence().Gone() ? Mixer_.CardShownName() : "",
                                      Mixer_.NoticeHints());
    } else {
        Log("");
        SuspendDrawing(this);
        content = Strips_->ShowStrips(Mixer_.Channels(), Mixer_.Card(),
                                      [this](const std::string& text) { LogFirstBuild(text); });
        ResumeDrawing(this);
    }
    Strips_->Widget()->setGeometry(0, 0, content.width, content.height);
    SetPanelLimits();
    SizeWindowToContent(content);
    Mixer_.FullPassNext();
    SetLeft(left);
    SetTop(std::max(top, 0));
    KeepOnScreen();
    FormBuilt_ = true;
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

// A stored extent is the user's choice for this start only; later builds
// fit the content.
void TForm1::SizeWindowToContent(Extent content)
{
    if (Strips_->Order().stackVertical) {
        const WindowExtent window = PlanWindowExtent(content.height, PanelHeightLimit_, Settings_->StoredHeight());
        MaxPanelHeight_ = window.maxPanel;
        if (window.storedUsed)
            Settings_->StoredHeight() = -1;
        resize(std::min(VerticalScrollBarWidth() + content.width, PanelWidthLimit_), window.extent);
    } else {
        const WindowExtent window = PlanWindowExtent(content.width, PanelWidthLimit_, Settings_->StoredWidth());
        MaxPanelWidth_ = window.maxPanel;
        if (window.storedUsed)
            Settings_->StoredWidth() = -1;
        resize(window.extent, std::min(HorizontalScrollBarHeight() + content.height, PanelHeightLimit_));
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
    const bool vertical = Strips_->Order().stackVertical;
    QWidget* panel1 = Strips_->Widget();
    const Extent allowed{vertical ? panel1->width() + VerticalScrollBarWidth() : MaxPanelWidth_,
                         vertical ? MaxPanelHeight_ : panel1->height() + HorizontalScrollBarHeight()};
    if (const auto restored = FrameRule_.Check(FramePos(), {ClientWidth(), ClientHeight()}, allowed))
        SetFramePos(*restored);

    panel1->move(0, 0);
    ScrollArea_->verticalScrollBar()->setValue(0);
    ScrollArea_->horizontalScrollBar()->setValue(0);

    // Only strips have an extent the user gives them. The notice (no card,
    // no channel, a card that is gone) and the design size before the first
    // build, stored, would shrink the strips of the next start to them.
    if (Strips_->Strips().empty())
        return;
    Settings_->StoreExtent(vertical, Strips_->Order().hideUnusedCtrls, vertical ? ClientHeight() : ClientWidth());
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

void TForm1::ToggleStripOrder(bool StripOrder::*option, QAction* item, ViewOption stored)
{
    bool& value = Strips_->Order().*option;
    value = !value;
    item->setChecked(value);
    SelectStoredExtent();
    RebuildAll();
    Settings_->StoreOption(stored, value);
}

void TForm1::ToggleKind(bool ChannelKinds::*kind, QAction* item, ViewOption stored)
{
    ChannelKinds kinds = Mixer_.Kinds();
    kinds.*kind = !(kinds.*kind);
    Mixer_.SetKinds(kinds);
    item->setChecked(kinds.*kind);
    RebuildAll();
    Settings_->StoreOption(stored, kinds.*kind);
}

void TForm1::HideUnusedCtrlsMIOnClick()
{
    ToggleStripOrder(&StripOrder::hideUnusedCtrls, HideUnusedCtrlsMI_, ViewOption::HideUnusedCtrls);
}

void TForm1::VerticalMIOnClick()
{
    ToggleStripOrder(&StripOrder::stackVertical, VerticalMI_, ViewOption::StackVertical);
}

void TForm1::ReverseSortMIOnClick()
{
    ToggleStripOrder(&StripOrder::sortReversed, ReverseSortMI_, ViewOption::SortReversed);
}

void TForm1::AllVolumesMIOnClick()
{
    ToggleKind(&ChannelKinds::allVolumes, AllVolumesMI_, ViewOption::AllVolumes);
}

void TForm1::CaptureMIOnClick()
{
    ToggleKind(&ChannelKinds::capture, CaptureMI_, ViewOption::Capture);
}

void TForm1::MenuItem1OnClick()
{
    Mixer_.SetMasterMode(!Mixer_.MasterMode());
    MenuItem1_->setChecked(Mixer_.MasterMode());
    Settings_->StoreOption(ViewOption::MasterMode, Mixer_.MasterMode());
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
    Mixer_.BuildControlsList();
    if (Mixer_.WentUnnoticed()) {
        CardLost();
        return;
    }
    Mixer_.BuildVolumeControlsList();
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
    Settings_->StoreBackground(BackgroundColor);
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
    if (OnScreen(place, {ScreenWidth(), ScreenHeight()}))
        Settings_->StorePlace(place);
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
