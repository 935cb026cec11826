#pragma once
// The main window's reports: lines for the debug window's log, which is
// written out after every question, and the two question routines, which
// log what they ask.

#include "platform/MessageBox.h"

#include <cstdint>
#include <exception>
#include <string>

class QObject;
class QuestionRoutine;
class TForm2;

class WindowLog {
public:
    explicit WindowLog(QuestionRoutine& questions) : questions_(questions) {}

    // The debug window, created after the main window; null for none.
    void SetDebugWindow(TForm2* form2) { form2_ = form2; }
    bool DebugWindowShown() const;
    // The menu's "Show debug window" shows or hides it.
    void ShowDebugWindow(bool show);

    void Log(const std::string& text);
    // "Error: ", asked with "Close the program?": Yes ends it.
    void ShowError(const std::string& text);
    // "Warning: ", asked with "Ignore & continue?": No ends it.
    void ShowWarning(const std::string& text);
    // An exception the program caught, with the code address it came from.
    void LogException(const std::exception& error, uintptr_t address);
    // Writes the log out now; a log that cannot be written is logged as an
    // exception, and the caller goes on.
    void SaveDebugLog();

private:
    QuestionRoutine& questions_;
    TForm2* form2_ = nullptr;

    void AskUser(const std::string& logPrefix, const std::string& text, const std::string& question,
                 const std::string& title, MessageIcon icon, MessageAnswer endingAnswer);
};
