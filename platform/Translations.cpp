#include "platform/Translations.h"

#include "platform/System.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

constexpr char CatalogueName[] = "korbello";

// Loads korbello_<language>.qm from the first directory that has it; Qt
// falls back from "de_AT" to "de" on its own.
bool LoadProgramCatalogue(QTranslator& translator, const QString& language, const QStringList& dirs)
{
    for (const QString& dir : dirs) {
        if (translator.load(QString::fromLatin1(CatalogueName) + QLatin1Char('_') + language, dir))
            return true;
    }
    return false;
}

bool IsEnglish(const QString& language)
{
    return language == QLatin1String("C") || language == QLatin1String("en") ||
           language.startsWith(QLatin1String("en_"));
}

}  // namespace

QStringList TranslationDirs()
{
    const QString programDir = QString::fromStdString(ExecutableDir());
    return {programDir + QStringLiteral("/translations"),
            programDir + QStringLiteral("/" KORBELLO_TRANSLATIONS_FROM_PROGRAM)};
}

QString InstallTranslations(QCoreApplication& application, const QLocale& locale, const QStringList& dirs)
{
    if (locale.language() == QLocale::C)
        return {};
    for (QString language : locale.uiLanguages()) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        if (IsEnglish(language))
            return {};
        auto program = std::make_unique<QTranslator>(&application);
        if (!LoadProgramCatalogue(*program, language, dirs))
            continue;
        // Qt's own catalogue of the same language, for the Yes and No of
        // the questions and the colour dialog; the program's texts do not
        // depend on it.
        auto qt = std::make_unique<QTranslator>(&application);
        if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qt.release());
        QCoreApplication::installTranslator(program.get());
        return program.release()->language().section(QLatin1Char('_'), 0, 0);
    }
    return {};
}
