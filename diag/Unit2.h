#pragma once
// TForm2, the debug window: a log view with "Freeze", "Save to file" and "Close".

#include "platform/Form.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <string>

class CoalescedCall;
class SettingsStore;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPoint;

inline constexpr char DebugLogFileName[] = "KorbelloDebug.txt";

class TForm2 : public TForm {
    Q_OBJECT
public:
    // Told why the window position could not be stored in the settings file.
    using SettingsErrorEvent = std::function<void(const std::string& reason)>;
    // Told that a file had to be rewritten in place, because its directory
    // refused a temporary file, and why.
    using InPlaceWriteEvent = std::function<void(const std::string& file, const std::string& reason)>;

    // settings: the program's settings store, which outlives the window.
    explicit TForm2(SettingsStore& settings);

    // Appends one line (cut at 255 characters) unless the log is frozen.
    void AddLine(const std::string& text);
    // Writes every line to "KorbelloDebug.txt" in the current directory,
    // each followed by CR LF. Throws std::runtime_error when it cannot; the
    // old file then stays as it was.
    void SaveLog();

    bool Freeze() const;
    void SetFreeze(bool freeze);  // as the "Freeze" item does
    QPlainTextEdit* Memo1() const;
    QMenu* PopupMenu1() const;
    QAction* FreezePupMI() const { return FreezePupMI_; }
    QAction* SavePuMI() const { return SavePuMI_; }
    QAction* ClosePupMI() const { return ClosePupMI_; }

    // Without a handler a position that cannot be stored is dropped quietly.
    void SetOnSettingsError(SettingsErrorEvent handler);
    // For the debug log and the window's position in the settings file.
    void SetOnInPlaceWrite(InPlaceWriteEvent handler);

protected:
    void FormOnMove() override;
    void FormOnClose(CloseAction& action) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* Memo1_ = nullptr;
    void AppendPendingLines() const;
    QMenu* PopupMenu1_ = nullptr;
    QAction* FreezePupMI_ = nullptr;
    QAction* SavePuMI_ = nullptr;
    QAction* ClosePupMI_ = nullptr;
    bool Freeze_ = false;
    // Lines logged while the window is hidden wait here, in the file's own
    // form (UTF-8, each followed by CR LF): laying each one out in the memo
    // (for the width of its scroll bar) was the largest single cost of the
    // start-up on a large card, and a memo line takes some thirty times the
    // memory of its text, so a card that comes and goes all day grew the
    // mixer by far more than its log. They join the memo when the window is
    // shown or the memo is asked for; a save writes them as they are.
    mutable std::string pendingBytes_;
    SettingsErrorEvent onSettingsError_;
    InPlaceWriteEvent onInPlaceWrite_;
    SettingsStore& settings_;
    // The moves' write, at most once an interval; a place not yet written
    // when the program ends goes with the last window's copy of the file.
    CoalescedCall* settingsSave_ = nullptr;

    void Form2OnCreate();
    void CreateMemo();
    void CreateMenu();
    void RestorePosition();
    void ShowPopupMenu(const QPoint& position, bool fromKeyboard = false);
    void FreezePupMIOnClick();
    void SavePuMIOnClick();
    void ClosePupMIOnClick();
    void Form2OnMove();
    void SaveSettings();
    void Form2OnClose(CloseAction& action);
};
