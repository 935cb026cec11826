#pragma once
// The window's texts in the user's language. The program's own catalogue
// (korbello_<language>.qm) and Qt's (the standard buttons and dialogs) are
// chosen by the locale's languages, in the user's order. English is the
// language of the sources: a locale that puts it first, the C locale, or a
// language without a catalogue install nothing, and every text stays as
// written.

#include <QString>
#include <QStringList>

class QCoreApplication;
class QLocale;

// Where the program's catalogues may lie, searched in order: beside the
// program (the build tree), then the installed data directory.
QStringList TranslationDirs();

// Installs the catalogues of the first of the locale's languages that has
// one in dirs; returns that language ("de", "fr"), or an empty string.
QString InstallTranslations(QCoreApplication& application, const QLocale& locale, const QStringList& dirs);
