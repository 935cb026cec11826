#include "ui/NoticeHints.h"

#include <QCoreApplication>

#include <cstring>

namespace {

QString Translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

// The option is named as its menu item is, in the main window's words.
QString ShownWith(std::size_t count, const char* optionCaption, const char* one, const char* many)
{
    return Translated("TVantorWarning", count == 1 ? one : many).arg(count).arg(Translated("TForm1", optionCaption));
}

// The program's own reasons in the window's language (NoticeReason words
// them in English, as these say them); the card's words and the system's
// are kept as they were said.
QString ReasonLine(const NoticeFacts& notice)
{
    static const char* const ownReasons[] = {QT_TRANSLATE_NOOP("NoticeReason", "The card has no controls."),
                                             QT_TRANSLATE_NOOP("NoticeReason", "no such device: %1")};
    for (const char* own : ownReasons) {
        if (std::strcmp(own, notice.reasonPattern) == 0) {
            const QString line = Translated("NoticeReason", own);
            return line.contains(QLatin1String("%1")) ? line.arg(QString::fromStdString(notice.reasonDevice)) : line;
        }
    }
    return QString::fromStdString(notice.reason);
}

}  // namespace

QStringList NoticeHints(const NoticeFacts& notice)
{
    QStringList hints;
    if (!notice.reason.empty())
        hints << ReasonLine(notice);
    for (const HiddenChannels& hidden : notice.hiddenChannels)
        hints << ShownWith(hidden.count, hidden.optionCaption, QT_TRANSLATE_NOOP("TVantorWarning", "%1 volume is shown with %2"),
                           QT_TRANSLATE_NOOP("TVantorWarning", "%1 volumes are shown with %2"));
    if (notice.hiddenOthers > 0)
        hints << ShownWith(notice.hiddenOthers, QT_TRANSLATE_NOOP("TForm1", "Show switches and choices"),
                           QT_TRANSLATE_NOOP("TVantorWarning", "%1 control is shown with %2"),
                           QT_TRANSLATE_NOOP("TVantorWarning", "%1 controls are shown with %2"));
    if (notice.offersOtherCards)
        hints << Translated("TForm1", QT_TRANSLATE_NOOP("TForm1", "A right click chooses another card."));
    if (!notice.cardName.empty())
        hints << Translated("TForm1", QT_TRANSLATE_NOOP("TForm1", "Card: %1")).arg(QString::fromStdString(notice.cardName));
    return hints;
}
