#include "ui/SaveFailureNotice.h"

#include "platform/Notification.h"

#include <cstdio>

void SaveFailureNotice::Report(const std::string& text, bool ending, QWidget* window)
{
    bool& told = ending ? toldAtEnd_ : toldInRun_;
    if (told)
        return;
    told = true;
    std::fprintf(stderr, "korbello: %s%s\n", text.c_str(), ending ? " (at the end)" : "");
    if (!ending)
        ShowNotification(window, "Settings not saved",
                         text + "\n\nThe mixer goes on; what changes is kept until the file can be written.");
}
