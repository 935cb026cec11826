#include "ui/WindowLog.h"

#include "diag/Unit2.h"
#include "base/Text.h"
#include "platform/ProgramError.h"
#include "ui/QuestionRoutine.h"

#include <QCoreApplication>

#include <cinttypes>
#include <cstdio>

namespace {

std::string CodeAddress(uintptr_t address)
{
    char text[2 * sizeof address + 1];
    std::snprintf(text, sizeof text, "%08" PRIXPTR, address);
    return text;
}

}  // namespace

bool WindowLog::DebugWindowShown() const
{
    return form2_ && form2_->isVisible();
}

void WindowLog::ShowDebugWindow(bool show)
{
    if (!form2_)
        return;
    if (show) {
        form2_->show();
        form2_->raise();
    } else {
        form2_->hide();
    }
}

void WindowLog::Log(const std::string& text)
{
    if (form2_)
        form2_->AddLine(CutText(text));
}

// The questions are the main window's texts in the catalogues; the report
// of the failed call before them stays as the program wrote it.
void WindowLog::ShowError(const std::string& text)
{
    //: Follows the report of a failed driver call, which stays as the program wrote it.
    AskUser("Error: ", text, QCoreApplication::translate("TForm1", ". Close the program?").toStdString(),
            QCoreApplication::translate("TForm1", "Message").toStdString(), MessageIcon::Question, MessageAnswer::Yes);
}

void WindowLog::ShowWarning(const std::string& text)
{
    AskUser("Warning: ", text, QCoreApplication::translate("TForm1", ". Ignore & continue?").toStdString(),
            QCoreApplication::translate("TForm1", "Warning").toStdString(), MessageIcon::Warning, MessageAnswer::No);
}

void WindowLog::AskUser(const std::string& logPrefix, const std::string& text, const std::string& question,
                        const std::string& title, MessageIcon icon, MessageAnswer endingAnswer)
{
    Log(logPrefix + text);
    SaveDebugLog();
    // Once the program is ending the report is logged, but not asked.
    questions_.Ask(title, CutText(text + question), icon, endingAnswer);
}

void WindowLog::LogException(const std::exception& error, uintptr_t address)
{
    Log(std::string(error.what()) + " occurred at " + CodeAddress(address));
}

// Losing the log file must not cost the user a question or the rest of the
// start-up.
void WindowLog::SaveDebugLog()
{
    if (!form2_)
        return;
    try {
        form2_->SaveLog();
    } catch (const std::exception& error) {
        LogException(error, ExceptionAddress(error));
    }
}
