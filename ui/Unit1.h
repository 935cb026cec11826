#pragma once
// TForm1, the main window: start-up, the channel strips and their layout,
// the read-back timer, the pop-up menu and the question routines.

#include "engine/CardPresence.h"
#include "engine/CardSession.h"
#include "engine/ChannelPairing.h"
#include "engine/ChangedControls.h"
#include "engine/ReadBackSchedule.h"
#include "engine/MixerControl.h"
#include "engine/MixerHost.h"
#include "engine/VolumeControl.h"
#include "korbello/Version.h"
#include "platform/Form.h"
#include "ui/FrameExtentRule.h"
#include "uniaud/uniaud.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <vector>

class CardEventWatch;
class CoalescedCall;
class QAction;
class QMenu;
class QScrollArea;
class QTimer;
class QWidget;
class QuestionRoutine;
struct MainWindowSettings;
class SettingsStore;
class SoundCardMenu;
class TAboutDlg;
class TForm2;
class TVantorControl;
class TVantorWarning;
enum class MessageIcon;
enum class MessageAnswer;
enum class ViewOption;

inline const std::string ProgramTitle = std::string("Korbello ") + ProgramVersion;

// Whether the command line asks to start minimised: a first argument
// "-hide" or "/hide" in any letter case.
bool HideRequested(const std::vector<std::string>& arguments);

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
    // A pass over the strips of the controls the card's events named.
    void RefreshChangedControls();
    void WriteVolumeControl(int32_t volumeId, int32_t value, int32_t channel) override;
    void WriteSwitchControl(int32_t switchId, bool state, int32_t channel) override;
    void ReadCommentBlock(const std::string& tag);
    void ClearAboutTextLines() { AboutTextLines_.clear(); }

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

    // State, for tests and the about dialog.
    const MixerControlList& ControlsList() const { return ControlsList_; }
    const VolumeControlList& VolumeControls() const { return VolumeControls_; }
    const std::vector<TVantorControl*>& VantorControls() const { return VantorControls_; }
    const std::vector<std::string>& AboutTextLines() const { return AboutTextLines_; }
    const uniaud::snd_ctl_card_info& CardInfo() const { return CardInfo_; }
    const CardPresence& Presence() const { return Presence_; }
    const CardSession& Session() const { return Session_; }
    bool HideUnusedCtrls() const { return HideUnusedCtrls_; }
    bool SortReversed() const { return SortReversed_; }
    bool StackVertical() const { return StackVertical_; }
    bool MasterMode() const { return MasterMode_; }
    bool AllVolumes() const { return Kinds_.allVolumes; }
    bool Capture() const { return Kinds_.capture; }
    int32_t MaxPanelHeight() const { return MaxPanelHeight_; }
    int32_t MaxPanelWidth() const { return MaxPanelWidth_; }
    int32_t StoredHeight() const { return *StoredHeight_; }
    int32_t StoredWidth() const { return *StoredWidth_; }
    bool FormBuilt() const { return FormBuilt_; }
    QWidget* Panel1() const { return Panel1_; }
    QTimer* Timer1() const { return Timer1_; }
    const CardEventWatch& CardEvents() const { return *CardEvents_; }
    QMenu* PopupMenu1() const { return PopupMenu1_; }
    TVantorWarning* Warning() const { return Warning_; }
    QAction* ShowDBGMI() const { return ShowDBGMI_; }
    QAction* VerticalMI() const { return VerticalMI_; }
    QAction* ReverseSortMI() const { return ReverseSortMI_; }
    QAction* HideUnusedCtrlsMI() const { return HideUnusedCtrlsMI_; }
    QAction* MenuItem1() const { return MenuItem1_; }
    QAction* AllVolumesMI() const { return AllVolumesMI_; }
    QAction* CaptureMI() const { return CaptureMI_; }
    SoundCardMenu* SoundCardMI() const { return SoundCardMI_; }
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
    void RefreshStrips(const ChangedControls& reads);
    // Components, in the order of the window's design.
    QScrollArea* ScrollArea_ = nullptr;
    QWidget* Panel1_ = nullptr;
    QTimer* Timer1_ = nullptr;
    QMenu* PopupMenu1_ = nullptr;
    QAction* ShowDBGMI_ = nullptr;
    QAction* CloseMI_ = nullptr;
    QAction* VerticalMI_ = nullptr;
    QAction* ReverseSortMI_ = nullptr;
    QAction* AboutMI_ = nullptr;
    QAction* RebuildFormPupMI_ = nullptr;
    QAction* HideUnusedCtrlsMI_ = nullptr;
    QAction* MenuItem1_ = nullptr;
    QAction* AllVolumesMI_ = nullptr;
    QAction* CaptureMI_ = nullptr;
    SoundCardMenu* SoundCardMI_ = nullptr;

    // Own fields.
    uniaud::snd_ctl_card_info CardInfo_{};
    MixerControlList ControlsList_;
    VolumeControlList VolumeControls_;
    std::vector<TVantorControl*> VantorControls_;
    CardPresence Presence_;
    CardSession Session_;
    std::string ChosenCard_;  // the card the settings name, empty for none
    ReadBackSchedule PassSchedule_;
    std::unique_ptr<CardEventWatch> CardEvents_;
    std::string CardName_;  // the name card CardNumber gave at the last enquiry
    bool HideUnusedCtrls_ = false;
    bool SortReversed_ = false;
    bool StackVertical_ = true;
    bool MasterMode_ = true;
    ChannelKinds Kinds_;  // the channel kinds the two volume options add
    int32_t MaxPanelHeight_ = 100;
    int32_t PanelHeightLimit_ = 0;
    int32_t* StoredHeight_ = &SavedHeightAll_;
    int32_t SavedHeightAll_ = -1;
    int32_t SavedHeightUsed_ = -1;
    int32_t MaxPanelWidth_ = 100;
    int32_t PanelWidthLimit_ = 0;
    int32_t* StoredWidth_ = &SavedWidthAll_;
    int32_t SavedWidthAll_ = -1;
    int32_t SavedWidthUsed_ = -1;
    bool FormBuilt_ = false;
    bool Ended_ = false;  // the end of the run has been saved
    FrameExtentRule FrameRule_;
    std::vector<std::string> AboutTextLines_;
    std::optional<std::vector<std::string>> AboutSourceText_;

    TForm2* Form2_ = nullptr;
    TAboutDlg* AboutDlg_ = nullptr;
    TVantorWarning* Warning_ = nullptr;
    bool PresParamBound_ = false;
    std::unique_ptr<QuestionRoutine> Questions_;
    std::string SettingsReadError_;
    std::set<std::string> InPlaceWarned_;  // files rewritten in place this run
    std::shared_ptr<SettingsStore> Settings_;
    CoalescedCall* GeometrySave_ = nullptr;  // moves and resizes: at most once an interval

    void Form1OnCreate();
    void Form1OnSetupShow();
    void Form1OnDestroy();
    void DisplayLost();
    void CreateMenu();
    void ReadFormSettings();
    void QueryDriver();
    void ReadControlCount();
    void LogCards();
    void LogCardControls();
    void CardLost();
    void KeepLostCard();
    void LogCardLost();
    std::string CardDescription() const;
    std::string CardShownName() const;
    void CheckCardBack();
    void WaitForChosenCard();
    void LendSnapshotSections(bool lend);
    void BuildCard();
    void TakeStoredExtents(const MainWindowSettings& settings);
    void StartReadBack();
    void CardEventsArrived();
    void ApplyCommandLine();
    void ShowNotice();
    void RemoveStrips();
    void RemoveNotice();
    void BuildStrips(int32_t& contentHeight, int32_t& contentWidth);
    void CreateStrip(const VolumeControl& channel, int32_t pass, int32_t offset);
    void SetPanelLimits();
    void SizeWindowToContent(int32_t contentHeight, int32_t contentWidth);
    void CheckFrameExtent();
    void AskUser(const std::string& logPrefix, const std::string& text, const std::string& question,
                 const std::string& title, MessageIcon icon, MessageAnswer endingAnswer);
    void SaveDebugLog();
    void StoreOption(ViewOption option, bool value);
    void SaveSettings();
    void SaveGeometrySoon();
    void PostPresParamChanged();
};
