#pragma once
// TForm1, the main window: start-up, the channel strips and their layout,
// the read-back timer, the pop-up menu and the question routines.

#include "engine/MixerHost.h"
#include "korbello/Version.h"
#include "mixer/CardMixer.h"
#include "platform/Form.h"
#include "ui/AboutText.h"
#include "ui/StartOptions.h"
#include "ui/StripPanel.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CardEventWatch;
class CardFollower;
class QAction;
class QMenu;
class QTimer;
class QuestionRoutine;
class SettingsBinding;
class SettingsStore;
class SoundCardMenu;
class TAboutDlg;
class TForm2;
class TrayIcon;
class TVantorControl;
class ViewOptions;
class WindowLog;
class WindowSizing;
struct MainMenu;
enum class ViewOption;

inline const std::string ProgramTitle = std::string("Korbello ") + ProgramVersion;

// The window's shell: its entry points hand their work to the rooms it
// holds, the mixer of the card in use (CardMixer), the strip panel
// (StripPanel) and the settings binding (SettingsBinding).
class TForm1 : public TForm, public MixerHost {
    Q_OBJECT
public:
    // settings: the program's settings store, which outlives the window.
    explicit TForm1(SettingsStore& settings);
    ~TForm1() override;

    // The other windows of the program, created after the main window.
    void SetDebugWindow(TForm2* form2);
    void SetAboutDialog(TAboutDlg* aboutDlg);
    // A second start, or the tray: the window comes forward, out of the
    // tray or the task bar.
    void BringForward();

    // Logging and questions.
    void Log(const std::string& text) override;
    void LogFirstBuild(const std::string& text);
    void ShowError(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void OnException(QObject* sender, const std::exception& error, uintptr_t address);
    // Once a run per file: the file had to be rewritten in place, and why.
    void WarnInPlaceWrite(const std::string& file, const std::string& reason);
    // A save of the settings failed: logged and told (SaveFailureNotice).
    void SettingsNotSaved(const std::string& reason);
    // alsa-lib's error output: logged, and kept for the notice's reason.
    void AlsaMessage(const std::string& text);

    // The mixer: discovery, pairing, snapshot, layout, read-back, writes.
    // Returns how many controls could not be read.
    int32_t BuildControlsList(int32_t card);
    void BuildVolumeControlsList();
    void RestoreState();
    void SaveState();
    void BuildForm();
    void RebuildAll();
    void SelectStoredExtent();
    void RefreshControls();
    void WriteVolumeControl(int32_t volumeId, int32_t value, int32_t channel) override;
    void WriteSwitchControl(int32_t switchId, bool state, int32_t channel) override;
    void ReadCommentBlock(const std::string& tag);
    void ClearAboutTextLines() { About_.Clear(); }
    const std::vector<std::string>& AboutTextLines() const { return About_.Lines(); }

    // Strip events.
    void StripVolChange(TVantorControl* sender, int32_t volumeId, int32_t index, int32_t value, int32_t channel);
    void StripSwChange(TVantorControl* sender, int32_t switchId, int32_t index, bool state, int32_t channel);
    void StripPresParamChanged(TVantorControl* sender);
    void PostPresParamChanged();

    // Menu commands.
    void PopupMenu1OnPopup();
    void AboutMIOnClick();
    void ShowDBGMIOnClick();
    void HideUnusedCtrlsMIOnClick();
    void MenuItem1OnClick();
    void VerticalMIOnClick();
    void ReverseSortMIOnClick();
    void AllVolumesMIOnClick();
    void CaptureMIOnClick();
    void OtherControlsMIOnClick();
    void DbValuesMIOnClick();
    void RebuildFormPupMIOnClick();
    void SoundCardMIOnClick(int32_t card);
    void CloseMIOnClick();
    void Form1OnPresParamChanged();
    void Timer1OnTimer();

    // The rooms, and the components of the window's design.
    const CardMixer& Mixer() const { return Mixer_; }
    const StripPanel& Panel() const { return *Strips_; }
    const SettingsBinding& Settings() const { return *Settings_; }
    const WindowSizing& Sizing() const { return *Sizing_; }
    const MainMenu& Menu() const { return *Menu_; }
    QMenu* PopupMenu1() const;
    QTimer* Timer1() const { return Timer1_; }
    const CardEventWatch& CardEvents() const { return *CardEvents_; }
    TrayIcon* Tray() const { return Tray_.get(); }

protected:
    void FormOnSetupShow() override;
    void FormOnMove() override;
    void FormOnResize() override;
    void FormOnFrameChanged() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QTimer* Timer1_ = nullptr;
    // The rooms.
    CardMixer Mixer_{*this};
    std::unique_ptr<QuestionRoutine> Questions_;
    std::unique_ptr<WindowLog> Log_;
    std::unique_ptr<WindowSizing> Sizing_;
    std::unique_ptr<StripPanel> Strips_;
    std::unique_ptr<SettingsBinding> Settings_;
    std::unique_ptr<CardEventWatch> CardEvents_;
    std::unique_ptr<CardFollower> Follower_;
    std::unique_ptr<MainMenu> Menu_;
    std::unique_ptr<ViewOptions> Options_;
    std::unique_ptr<TrayIcon> Tray_;  // ui/Form1Desktop.cpp: the window on the desktop

    bool FormBuilt_ = false;
    bool Ended_ = false;  // the end of the run has been saved
    bool PresParamBound_ = false;
    AboutText About_{"Unit1.cpp"};
    TAboutDlg* AboutDlg_ = nullptr;

    void Form1OnCreate(SettingsStore& settings);
    void Form1OnSetupShow();
    void Form1OnDestroy();
    void DisplayLost();
    void ReadFormSettings();
    void QueryDriver();
    void ApplyCommandLine();
    void TakeStoredExtents();
    void CheckFrameExtent();
    void ToggleOption(ViewOption option);
    void CreateTray();
    // The card in use named in the title and the tray, after a build.
    void ShowCardOnDesktop();
    // The window's own write: the tray shows it as no outside change.
    void OwnChangeToTray();
};
