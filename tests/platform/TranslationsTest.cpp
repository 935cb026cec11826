// The catalogue chosen by the locale: the user's first language that has
// one, nothing for English or C, and Qt's falling back from a country.

#include "platform/Translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// The directory comes from the build as a macro, so the tests read the catalogues just built and
// not installed ones.
const QString BuiltCatalogues = QStringLiteral(KORBELLO_TEST_TRANSLATIONS_DIR);

class Translations : public ::testing::Test {
protected:
    // Installed translators are children of the application, which outlives each test. Left in
    // place, a German catalogue would still translate the menu item in a later test that expects
    // English.
    void TearDown() override
    {
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    // Looked up anew at each call, so it shows the translators installed at that moment; with none
    // that knows the text, Qt returns "Master mode" itself.
    static QString MenuItem() { return QCoreApplication::translate("TForm1", "Master mode"); }
};

struct LocaleCase {
    const char* locale;
    const char* language;  // installed; empty for none
    const char* menuItem;  // "Master mode" as the window then shows it
};

void PrintTo(const LocaleCase& c, std::ostream* os)
{
    *os << c.locale << " -> " << (*c.language ? c.language : "none");
}

// Takes the clean-up from the fixture and the locale from the parameter, so each case starts
// without a translator.
class TranslationsByLocale : public Translations, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(TranslationsByLocale, InstallTheLanguagesCatalogueOrNone)
{
    const LocaleCase& c = GetParam();
    // "C" is asked for through QLocale::c() rather than parsed from a name.
    const QLocale locale = std::string_view(c.locale) == "C" ? QLocale::c() : QLocale(QString::fromLatin1(c.locale));
    // The return value names the language of the catalogue, not the locale: de_AT gives "de".
    EXPECT_EQ(InstallTranslations(*QCoreApplication::instance(), locale, {BuiltCatalogues}).toStdString(),
              c.language);
    EXPECT_EQ(MenuItem().toStdString(), c.menuItem);
}

// The country variants have no catalogue of their own and must end at the plain language: de_CH at
// "de", fr_CA at "fr". es_ES and ja_JP stand for languages without a catalogue, where the text
// stays English.
INSTANTIATE_TEST_SUITE_P(Locales, TranslationsByLocale,
                         ::testing::Values(LocaleCase{"C", "", "Master mode"},
                                           LocaleCase{"en_US", "", "Master mode"},
                                           LocaleCase{"en_GB", "", "Master mode"},
                                           LocaleCase{"de_DE", "de", "Master-Modus"},
                                           LocaleCase{"de_AT", "de", "Master-Modus"},
                                           LocaleCase{"de_CH", "de", "Master-Modus"},
                                           LocaleCase{"fr_FR", "fr", "Mode maître"},
                                           LocaleCase{"fr_CA", "fr", "Mode maître"},
                                           LocaleCase{"es_ES", "", "Master mode"},
                                           LocaleCase{"ja_JP", "", "Master mode"}),
                         [](const auto& info) { return std::string(info.param.locale); });

TEST_F(Translations, TheFirstDirectoryThatHasTheCatalogueServes)
{
    // The directory that does not exist comes first, so a search that stopped at the first entry
    // would install nothing.
    const QStringList dirs{QStringLiteral("/nonexistent/korbello"), BuiltCatalogues};
    EXPECT_EQ(InstallTranslations(*QCoreApplication::instance(), QLocale(QStringLiteral("de_DE")), dirs),
              QStringLiteral("de"));
    EXPECT_EQ(MenuItem(), QStringLiteral("Master-Modus"));
}

TEST_F(Translations, WithoutACatalogueTheTextsStayAsWritten)
{
    EXPECT_EQ(InstallTranslations(*QCoreApplication::instance(), QLocale(QStringLiteral("de_DE")),
                                  {QStringLiteral("/nonexistent/korbello")}),
              QString());
    EXPECT_EQ(MenuItem(), QStringLiteral("Master mode"));
    // A translator whose catalogue did not load must not stay behind as a child of the
    // application.
    EXPECT_TRUE(QCoreApplication::instance()->findChildren<QTranslator*>().isEmpty());
}

// The standard buttons of the questions come from Qt's own catalogue.
TEST_F(Translations, QtsOwnButtonsFollow)
{
    // The one call has to bring in Qt's texts as well as the program's.
    InstallTranslations(*QCoreApplication::instance(), QLocale(QStringLiteral("fr_FR")), {BuiltCatalogues});
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Oui"));
}

}  // namespace
