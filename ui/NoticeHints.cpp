#include "ui/NoticeHints.h"

#include "engine/ChannelHints.h"

#include <QCoreApplication>

// The option is named as its menu item is, in the main window's words.
QStringList HiddenChannelHints(const MixerControlList& controls, ChannelKinds kinds)
{
    QStringList hints;
    for (const HiddenChannels& hidden : HiddenChannelCounts(controls, kinds)) {
        const QString option = QCoreApplication::translate("TForm1", hidden.optionCaption);
        const QString hint = hidden.count == 1
                                 ? QCoreApplication::translate("TVantorWarning", "%1 volume is shown with %2")
                                 : QCoreApplication::translate("TVantorWarning", "%1 volumes are shown with %2");
        hints << hint.arg(hidden.count).arg(option);
    }
    return hints;
}
