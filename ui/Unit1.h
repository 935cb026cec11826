#pragma once
// TForm1, the main window: start-up, the channel strips and their layout,
// the read-back timer, the pop-up menu and the question routines.

#include "engine/MixerHost.h"
#include "korbello/Version.h"
#include "mixer/CardMixer.h"
#include "platform/Form.h"
#include "ui/FrameExtentRule.h"
#include "ui/StripPanel.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CardEventWatch;
class QAction;
class QMenu;
class QScrollArea;
class QTimer;
class QuestionRoutine;
class SettingsBinding;
class SoundCardMenu;
class TAboutDlg;
class TForm2;
class TVantorControl;
enum class MessageIcon;
enum class MessageAnswer;
enum class ViewOption;

inline const std::string ProgramTitle = std::string("Korbello ") + ProgramVersion;

// Whether the command line asks to start minimised: a first argument
// "-hide" or "/hide" in any letter case.
bool HideRequested(const std::vector<std::string>& arguments);

// The window's shell: its entry points hand their work to the rooms it
// holds, the mixer of the card in use (CardMixer), the strip panel
// (StripPanel) and the settings binding (SettingsBinding).
class TForm1 : public TForm, public MixerHost {
    Q_OBJECT
public:
    TForm1();
    ~TForm1() override;

    // The other windows of the program, created after the main window.
    void SetDebugWindow(TForm2* form2);
    void SetAboutDialog(TAboutDlg* aboutDlg);

    // Logging and questions.
    void Log(const std::string& text) override;
    void LogFirstBuild(const std::string& text);
    void ShowError(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void OnException(QObject* sender, const std::exception& error, uintptr_t address);
    // Once a run per file: the file had to be rewritten in place, and why.
    void WarnInPlaceWrite(const std::string& file, const std::string& reason);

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
    void ClearAboutTextLines() { AboutTextLines_.clear(); }
    const std::vector<std::string>& AboutTextLines() const { return AboutTextLines_; }

    // Strip events.
    void StripVolChange(TVantorControl* sender, int32_t volumeId, int32_t index, int32_t value, int32_t channel);
    void StripSwChange(TVantorControl* sender, int32_t switchId, int32_t index, bool state, int32_t channel);
    void StripPresParamChanged(TVantorControl* sender);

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
    void RebuildFormPupMIOnClick();
    void SoundCardMIOnClick(int32_t card);
    void CloseMIOnClick();
    void Form1OnPresParamChanged();
    void Timer1OnTimer();

    // The rooms, and the components of the window's design.
    const CardMixer& Mixer() const { return Mixer_; }
    const StripPanel& Panel() const { return *Strips_; }
    const SettingsBinding& Settings() const { return *Settings_; }
    QTimer* Timer1() const { return Timer1_; }
    const CardEventWatch& CardEvents() const { return *CardEvents_; }
    QMenu* PopupMenu1() const { return PopupMenu1_; }
    QAction* ShowDBGMI() const { return ShowDBGMI_; }
    QAction* AllVolumesMI() const { return AllVolumesMI_; }
    QAction* CaptureMI() const { return CaptureMI_; }
    SoundCardMenu* SoundCardMI() const { return SoundCardMI_; }
    // The extents the panel may take, along the stacking.
    int32_t MaxPanelHeight() const { return MaxPanelHeight_; }
    int32_t MaxPanelWidth() const { return MaxPanelWidth_; }
    // The width of the vertical and the height of the horizontal scroll bar
    // the client area keeps room for.
    int VerticalScrollBarWidth() const;
    int HorizontalScrollBarHeight() const;

protected:
    void FormOnSetupShow() override;
    void FormOnMove() override;
    void FormOnResize() override;
    void FormOnFrameChanged() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Components, in the order of the window's design.
    QScrollArea* ScrollArea_ = nullptr;
    QTimer* Timer1_ = nullptr;
    QMenu* PopupMenu1_ = nullptr;
    QAction* ShowDBGMI_ = nullptr;
    QAction* VerticalMI_ = nullptr;
    QAction* ReverseSortMI_ = nullptr;
    QAction* HideUnusedCtrlsMI_ = nullptr;
    QAction* MenuItem1_ = nullptr;
    QAction* AllVolumesMI_ = nullptr;
    QAction* CaptureMI_ = nullptr;
    SoundCardMenu* SoundCardMI_ = nullptr;

    // The rooms.
    CardMixer Mixer_{*this};
    std::unique_ptr<QuestionRoutine> Questions_;
    std::unique_ptr<StripPanel> Strips_;
    std::unique_ptr<SettingsBinding> Settings_;
    std::unique_ptr<CardEventWatch> CardEvents_;

    // Own fields.
    int32_t MaxPanelHeight_ = 100;
    int32_t PanelHeightLimit_ = 0;
    int32_t MaxPanelWidth_ = 100;
    int32_t PanelWidthLimit_ = 0;
    bool FormBuilt_ = false;
    bool Ended_ = false;  // the end of the run has been saved
    bool PresParamBound_ = false;
    FrameExtentRule FrameRule_;
    std::vector<std::string> AboutTextLines_;
    std::optional<std::vector<std::string>> AboutSourceText_;
    TForm2* Form2_ = nullptr;
    TAboutDlg* AboutDlg_ = nullptr;

    void Form1OnCreate();
    void Form1OnSetupShow();
    void Form1OnDestroy();
    void DisplayLost();
    void CreateMenu();
    void ReadFormSettings();
    void QueryDriver();
    void LogCardControls();
    void CardLost();
    void LogCardLost();
    void CheckCardBack();
    void WaitForChosenCard();
    void BuildCard();
    void StartReadBack();
    void CardEventsArrived();
    void ApplyCommandLine();
    void SetPanelLimits();
    void SizeWindowToContent(Extent content);
    void CheckFrameExtent();
    void AskUser(const std::string& logPrefix, const std::string& text, const std::string& question,
                 const std::string& title, MessageIcon icon, MessageAnswer endingAnswer);
    void SaveDebugLog();
    void ToggleStripOrder(bool StripOrder::*option, QAction* item, ViewOption stored);
    void ToggleKind(bool ChannelKinds::*kind, QAction* item, ViewOption stored);
    void PostPresParamChanged();
};
