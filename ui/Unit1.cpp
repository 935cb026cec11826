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
         "Show switches and choices": choices, switches, levels and jack
         lamps of their own after the channels; "Show values in dB".
         "Show tray icon", the card in the title, one window per settings
         file and card; the windows in German and French. A card that
         comes and goes asks once a run; stored values out of range open.
*)
(*
ToDo list
  - Scale the strips with the desktop's font size.
*)
*/


#include "ui/Unit1.h"

#include "diag/ProductPicture.h"
#include "diag/Unit4.h"
#include "platform/Application.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/ProgramError.h"
#include "platform/System.h"
#include "settings/CardSnapshots.h"
#include "ui/CardEventWatch.h"
#include "ui/CardFollower.h"
#include "ui/MainMenu.h"
#include "ui/QuestionRoutine.h"
#include "ui/SettingsBinding.h"
#include "ui/TrayIcon.h"
#include "ui/ViewOptions.h"
#include "ui/WindowLog.h"
#include "ui/WindowSizing.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

constexpr int DesignClientWidth = 409;
constexpr int DesignClientHeight = 328;

// The notification StripPresParamChanged posts to the window itself.
const QEvent::Type PresParamChangedEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

TForm1::TForm1(SettingsStore& settings) { Form1OnCreate(settings); }

TForm1::~TForm1()
{
    Form1OnDestroy();
    TApplication::Instance()->SetOnDisplayLost(nullptr);
    TApplication::Instance()->SetOnException(nullptr);
}

void TForm1::SetDebugWindow(TForm2* form2) { Log_->SetDebugWindow(form2); }
void TForm1::SetAboutDialog(TAboutDlg* aboutDlg) { AboutDlg_ = aboutDlg; }

// ---------------------------------------------------------------- lifecycle

void TForm1::Form1OnCreate(SettingsStore& settings)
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

    Sizing_ = std::make_unique<WindowSizing>(*this);
    Timer1_ = new QTimer(this);
    connect(Timer1_, &QTimer::timeout, this, &TForm1::Timer1OnTimer);
    Questions_ = std::make_unique<QuestionRoutine>(
        *Timer1_, [this] { PostClose(); },
        [this] { QCoreApplication::postEvent(this, new QEvent(PresParamChangedEvent)); });
    Log_ = std::make_unique<WindowLog>(*Questions_);
    CardEvents_ = std::make_unique<CardEventWatch>([this] { Follower_->EventsArrived(); });
    Questions_->SetEventWatch(CardEvents_.get());
    Strips_ = std::make_unique<StripPanel>(Sizing_->Panel(), *Questions_,
                                           StripHandlers{std::bind_front(&TForm1::StripVolChange, this),
                                                         std::bind_front(&TForm1::StripSwChange, this),
                                                         std::bind_front(&TForm1::StripPresParamChanged, this),
                                                         std::bind_front(&CardMixer::OtherStripSet, &Mixer_)});
    Menu_ = std::make_unique<MainMenu>(*this, Mixer_.Session());
    Options_ = std::make_unique<ViewOptions>(*Strips_, Mixer_, *Menu_);

    Settings_ = std::make_unique<SettingsBinding>(settings, [this](const std::string& text) { Log(text); }, this);
    Follower_ = std::make_unique<CardFollower>(Mixer_, *Strips_, *Settings_, *Log_, *Questions_, *Timer1_,
                                               *CardEvents_,
                                               FollowedWindow{.buildForm = [this] { BuildForm(); },
                                                              .logNextBuild = [this] { FormBuilt_ = false; },
                                                              .takeStoredExtents = [this] { TakeStoredExtents(); },
                                                              .passDone = [this] { Tray_->Refresh(false); }});
    ReadFormSettings();
    CreateTray();
    SelectStoredExtent();
}

void TForm1::ReadFormSettings()
{
    const ScreenPoint centred{(ScreenWidth() - OuterWidth()) / 2, (ScreenHeight() - OuterHeight()) / 2};
    const MainWindowSettings settings =
        Settings_->Read(centred, {ScreenWidth(), ScreenHeight()}, DialogBackgroundColor);
    Options_->Take(settings);
    Strips_->SetColor(settings.background);
    SetLeft(settings.place.x);
    SetTop(settings.place.y);
}

// A card that comes back is sized as at start-up: by the extent the
// settings hold for its view, the one the window had when the card went.
void TForm1::TakeStoredExtents() { Settings_->ReadStoredExtents({ScreenWidth(), ScreenHeight()}); }

void TForm1::FormOnSetupShow() { Form1OnSetupShow(); }

void TForm1::Form1OnSetupShow()
{
    PresParamBound_ = true;
    Sizing_->Panel()->setGeometry(0, 0, 0, 0);

    QueryDriver();
    // The debug window did not exist when the settings were read.
    if (!Settings_->ReadError().empty())
        Log("Settings not read, defaults used: " + Settings_->ReadError());
    Tray_->Start();

    Mixer_.LendSnapshotSections(Settings_->Values(), true);
    Follower_->Start();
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
    Mixer_.LogDriverFacts(ProgramTitle);
}


void TForm1::Form1OnDestroy()
{
    if (Ended_)
        return;
    Ended_ = true;
    Settings_->SetEnding();
    Follower_->Stop();
    SaveState();
    Mixer_.LendSnapshotSections(Settings_->Values(), false);
    Settings_->Save();
    Log("");
    Log("Normal program end: " + NowText());
    Log_->SaveDebugLog();
    Strips_->Clear();
    About_.Clear();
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

// ------------------------------------------------------------ log, questions

void TForm1::Log(const std::string& text) { Log_->Log(text); }

void TForm1::LogFirstBuild(const std::string& text)
{
    if (!FormBuilt_)
        Log(text);
}

void TForm1::ShowError(const std::string& text) { Log_->ShowError(text); }
void TForm1::ShowWarning(const std::string& text) { Log_->ShowWarning(text); }
void TForm1::OnException(QObject*, const std::exception& error, uintptr_t at) { Log_->LogException(error, at); }
void TForm1::WarnInPlaceWrite(const std::string& file, const std::string& why) { Settings_->WarnInPlaceWrite(file, why); }
void TForm1::SettingsNotSaved(const std::string& reason) { Settings_->NotSaved(reason); }
void TForm1::AlsaMessage(const std::string& text) { Mixer_.AlsaMessage(text); }

// ------------------------------------------------------------ mixer

int32_t TForm1::BuildControlsList(int32_t) { return Mixer_.BuildControlsList(); }
void TForm1::BuildVolumeControlsList() { Mixer_.BuildVolumeControlsList(); }
void TForm1::RestoreState() { Mixer_.RestoreState(Settings_->Values()); }

void TForm1::WriteVolumeControl(int32_t id, int32_t value, int32_t channel) { Mixer_.WriteVolumeControl(id, value, channel); }
void TForm1::WriteSwitchControl(int32_t id, bool state, int32_t channel) { Mixer_.WriteSwitchControl(id, state, channel); }

void TForm1::StripVolChange(TVantorControl*, int32_t volumeId, int32_t, int32_t value, int32_t channel)
{
    Mixer_.WriteVolumeControl(volumeId, value, channel);
    OwnChangeToTray();
}

void TForm1::StripSwChange(TVantorControl*, int32_t switchId, int32_t, bool state, int32_t channel)
{
    Mixer_.StripSwitched(switchId, state, channel);
    OwnChangeToTray();
}

void TForm1::SaveState() { Follower_->SaveState(); }
void TForm1::RefreshControls() { Follower_->Pass(); }
void TForm1::Timer1OnTimer() { Follower_->Tick(); }
void TForm1::SoundCardMIOnClick(int32_t card) { Follower_->TurnTo(card); }

// ------------------------------------------------------------ layout

void TForm1::SelectStoredExtent() { Settings_->SelectStoredExtent(Strips_->Order().hideUnusedCtrls); }

void TForm1::BuildForm()
{
    const int top = Top();
    const int left = Left();
    const Extent content = Strips_->Show(Mixer_, [this](const std::string& text) { Log(text); },
                                         [this](const std::string& text) { LogFirstBuild(text); });
    const bool vertical = Strips_->Order().stackVertical;
    Sizing_->FitToContent(content, vertical, vertical ? Settings_->StoredHeight() : Settings_->StoredWidth());
    Mixer_.FullPassNext();
    SetLeft(left);
    SetTop(std::max(top, 0));
    KeepOnScreen();
    FormBuilt_ = true;
    ShowCardOnDesktop();
}

void TForm1::RebuildAll() { Follower_->Rebuild(); }

void TForm1::FormOnResize()
{
    if (Sizing_ && Sizing_->Resized())
        QTimer::singleShot(0, this, &TForm1::CheckFrameExtent);
}

// Only strips have an extent the user gives them. The notice (no card, no
// channel, a card that is gone) and the design size before the first
// build, stored, would shrink the strips of the next start to them.
void TForm1::CheckFrameExtent()
{
    const bool vertical = Strips_->Order().stackVertical;
    Sizing_->CheckFrame(vertical);
    if (!Strips_->Strips().empty())
        Settings_->StoreExtent(vertical, Strips_->Order().hideUnusedCtrls, vertical ? ClientHeight() : ClientWidth());
}

void TForm1::FormOnMove()
{
    Sizing_->FrameMoved();
    const ScreenPoint place{Left(), Top()};
    if (OnScreen(place, {ScreenWidth(), ScreenHeight()}))
        Settings_->StorePlace(place);
}

void TForm1::FormOnFrameChanged() { Sizing_->FrameChanged(); }

// ------------------------------------------------------------ menu

QMenu* TForm1::PopupMenu1() const { return Menu_->PopupMenu1; }

void TForm1::contextMenuEvent(QContextMenuEvent* event)
{
    OpenPopupMenu(Menu_->PopupMenu1, event->globalPos(), event->reason() == QContextMenuEvent::Keyboard);
}

void TForm1::PopupMenu1OnPopup() { Menu_->ShowDBGMI->setChecked(Log_->DebugWindowShown()); }

void TForm1::AboutMIOnClick()
{
    if (!AboutDlg_)
        return;
    AboutDlg_->show();
    AboutDlg_->raise();
    AboutDlg_->activateWindow();
}

void TForm1::ShowDBGMIOnClick() { Log_->ShowDebugWindow(Menu_->ShowDBGMI->isChecked()); }

// Each option is stored at once; all but master mode rebuild the window.
void TForm1::ToggleOption(ViewOption option)
{
    const bool value = Options_->Flip(option);
    SelectStoredExtent();
    if (ViewOptions::Rebuilds(option))
        RebuildAll();
    Settings_->StoreOption(option, value);
}

void TForm1::HideUnusedCtrlsMIOnClick() { ToggleOption(ViewOption::HideUnusedCtrls); }
void TForm1::MenuItem1OnClick() { ToggleOption(ViewOption::MasterMode); }
void TForm1::VerticalMIOnClick() { ToggleOption(ViewOption::StackVertical); }
void TForm1::ReverseSortMIOnClick() { ToggleOption(ViewOption::SortReversed); }
void TForm1::AllVolumesMIOnClick() { ToggleOption(ViewOption::AllVolumes); }
void TForm1::CaptureMIOnClick() { ToggleOption(ViewOption::Capture); }
void TForm1::OtherControlsMIOnClick() { ToggleOption(ViewOption::OtherControls); }
void TForm1::DbValuesMIOnClick() { ToggleOption(ViewOption::DbValues); }
void TForm1::RebuildFormPupMIOnClick() { RebuildAll(); }
void TForm1::CloseMIOnClick() { close(); }

// ------------------------------------------------------------ strip colour, rebuilds

void TForm1::StripPresParamChanged(TVantorControl* sender)
{
    if (sender)
        Strips_->SetColor(sender->Color());
    PostPresParamChanged();
    Settings_->StoreBackground(Strips_->Color());
}

void TForm1::PostPresParamChanged() { Questions_->PostRebuild(); }

bool TForm1::event(QEvent* event)
{
    if (event->type() != PresParamChangedEvent)
        return TForm::event(event);
    Form1OnPresParamChanged();
    return true;
}

void TForm1::Form1OnPresParamChanged()
{
    if (PresParamBound_ && !Questions_->HoldBackRebuild())
        RebuildAll();
}

// The about dialog reads this at start-up, before the event loop runs and
// could route an exception: a file that cannot be read is reported here.
void TForm1::ReadCommentBlock(const std::string& tag)
{
    try {
        About_.ReadCommentBlock(tag);
    } catch (const std::exception& error) {
        OnException(this, error, ExceptionAddress(error));
    }
}
