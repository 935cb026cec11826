/*
 * Prints a failed save to stderr and, unless the program is ending, shows it in the window too,
 * the first time in each phase.
 */
#include "ui/SaveFailureNotice.h"

#include "platform/Notification.h"

#include <QCoreApplication>

#include <cstdio>

void SaveFailureNotice::Report(const std::string& text, bool ending, QWidget* window)
{
    // Two flags, so that a failure told during the run does not silence the one at the end.
    bool& told = ending ? toldAtEnd_ : toldInRun_;
    if (told)
        return;
    told = true;
    std::fprintf(stderr, "korbello: %s%s\n", text.c_str(), ending ? " (at the end)" : "");
    if (!ending)
        ShowNotification(window, QCoreApplication::translate("SaveFailureNotice", "Settings not saved").toStdString(),
                         text + "\n\n" +
                             QCoreApplication::translate("SaveFailureNotice",
                                                         "The mixer goes on; what changes is kept until the file can be written.")
                                 .toStdString());
}
