#pragma once
// TForm2, the debug window: a log view with "Freeze", "Save to file" and "Close".

#include "platform/Form.h"

#include <string>

class QMenu;
class QAction;
class QPlainTextEdit;

inline constexpr char DebugLogFileName[] = "KorbelloDebug.txt";

class TForm2 : public TForm {
    Q_OBJECT
public:
    TForm2();

    // Appends one line (cut at 255 characters) unless the log is frozen.
    void AddLine(const std::string& text);
    // Writes every line to "KorbelloDebug.txt" in the current directory,
    // each followed by CR LF. Throws std::runtime_error when it cannot.
    void SaveLog();

    bool Freeze() const;
    void SetFreeze(bool freeze);  // as the "Freeze" item does
    QPlainTextEdit* Memo1() const;
    QMenu* PopupMenu1() const;
};
