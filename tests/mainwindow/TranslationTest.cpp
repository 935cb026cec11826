// The windows in German and French: no text a user reads stays English
// (a text that was never marked for translation shows up here), every
// caption fits its widget, the questions are asked in the language while
// the debug log stays English.

#include "MainWindowFixture.h"

#include "diag/Unit4.h"
#include "platform/Translations.h"
#include "ui/MainMenu.h"
#include "ui/SoundCardMenu.h"
#include "ui/VantorCtrlUnit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Each text by where it is shown: the widget's class and place in its
// window, and the property.
using Texts = std::map<std::string, QString>;

void Add(Texts& texts, const std::string& where, const QString& text)
{
    if (!text.isEmpty())
        texts[where] = text;
}

// Every text of the window and its children; the memos' pages hold the
// source file's English history, not texts of the program.
Texts TextsOf(QWidget* window)
{
    Texts texts;
    Add(texts, "window title", window->windowTitle());
    int index = 0;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget->parentWidget()))
            continue;
        const std::string where = std::string(widget->metaObject()->className()) + " " + std::to_string(index++);
        Add(texts, where + " tooltip", widget->toolTip());
        Add(texts, where + " accessible name", widget->accessibleName());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            Add(texts, where + " text", button->text());
        if (auto* label = qobject_cast<QLabel*>(widget))
            Add(texts, where + " text", label->text());
        if (auto* box = qobject_cast<QGroupBox*>(widget))
            Add(texts, where + " title", box->title());
        if (auto* menu = qobject_cast<QMenu*>(widget))
            Add(texts, where + " title", menu->title());
        if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            for (int tab = 0; tab < tabs->count(); ++tab)
                Add(texts, where + " tab " + std::to_string(tab), tabs->tabText(tab));
        }
    }
    index = 0;
    for (QAction* action : window->findChildren<QAction*>())
        Add(texts, "action " + std::to_string(index++), action->text());
    return texts;
}

// A text without a word of the program's own: the card's control names,
// the product's name and version, numbers and dB values.
bool Neutral(QString text, const std::vector<QString>& cardWords)
{
    for (const QString& word : cardWords)
        text.remove(word);
    text.remove(QStringLiteral("Korbello"));
    text.remove(QRegularExpression(QStringLiteral("\\bdB\\b|\\binf\\b|\\bV\\d[0-9A-Za-z.+~]*")));
    return !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

struct LanguageCase {
    const char* locale;
    // Texts whose translation is the English word itself.
    std::vector<const char*> sameInBoth;
};

void PrintTo(const LanguageCase& c, std::ostream* os)
{
    *os << c.locale;
}

class TranslatedWindows : public MainWindowTest, public ::testing::WithParamInterface<LanguageCase> {
protected:
    void TearDown() override
    {
        Uninstall();
        MainWindowTest::TearDown();
    }

    void Install()
    {
        const QString language = InstallTranslations(*QCoreApplication::instance(),
                                                     QLocale(QString::fromLatin1(GetParam().locale)),
                                                     {QStringLiteral(KORBELLO_TEST_TRANSLATIONS_DIR)});
        ASSERT_FALSE(language.isEmpty()) << "no catalogue for " << GetParam().locale;
    }
    static void Uninstall()
    {
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    // Each run on a card of its own.
    void NewCard()
    {
        auto backend = std::make_unique<uniaud::FakeBackend>();
        card = backend.get();
        uniaud::InstallBackend(std::move(backend));
    }

    // The main window on a typical card, the debug window, the about
    // dialog and the colour dialog, as one set of texts.
    Texts StripsAndDialogs()
    {
        NewCard();
        AddTypicalCard();
        Start();
        Texts texts = TextsOf(form1.get());
        for (const auto& [where, text] : TextsOf(form2.get()))
            texts["debug " + where] = text;
        TAboutDlg about([](const std::string&, std::vector<std::string>& lines) { lines = {"(c)"}; });
        for (const auto& [where, text] : TextsOf(&about))
            texts["about " + where] = text;
        TVantorControl* strip = Strip("Master Playback Volume");
        QTest::mouseDClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        auto* dialog = form1->findChild<QColorDialog*>(QStringLiteral("StripColorDialog"));
        if (dialog) {
            texts["colour dialog title"] = dialog->windowTitle();
            delete dialog;
        }
        Stop();
        return texts;
    }

    // The notice of a card without playback channels, with its hints:
    // the window's texts, or the notice's own.
    Texts Notice(bool noticeAlone = false)
    {
        using uniaud::FakeControl;
        NewCard();
        card->Add(FakeControl{.name = "Headphone Volume", .count = 2, .values = {5, 5}});
        card->Add(FakeControl{.name = "Mic Capture Volume", .count = 2, .values = {5, 5}});
        Start();
        EXPECT_NE(form1->Panel().Notice(), nullptr);
        Texts texts = noticeAlone ? TextsOf(form1->Panel().Notice()) : TextsOf(form1.get());
        Stop();
        return texts;
    }

    void ExpectAllTranslated(const Texts& english, const Texts& translated, const std::vector<QString>& cardWords)
    {
        ASSERT_EQ(english.size(), translated.size()) << "the same windows, with the same texts";
        for (const auto& [where, text] : english) {
            const auto found = translated.find(where);
            ASSERT_NE(found, translated.end()) << where;
            if (Neutral(text, cardWords))
                continue;
            const auto& same = GetParam().sameInBoth;
            if (std::find(same.begin(), same.end(), text.toStdString()) != same.end())
                continue;
            EXPECT_NE(found->second.toStdString(), text.toStdString()) << where << " is still English";
        }
    }
};

TEST_P(TranslatedWindows, NoTextOfTheStripsMenusAndDialogsStaysEnglish)
{
    const std::vector<QString> cardWords{"Master Playback Volume", "PCM Playback Volume",
                                         "Headphone Playback Volume", "Line Playback Volume"};
    const Texts english = StripsAndDialogs();
    ASSERT_EQ(english.count("colour dialog title"), 1U) << "the colour dialog did not open";
    Install();
    ExpectAllTranslated(english, StripsAndDialogs(), cardWords);
}

TEST_P(TranslatedWindows, NoTextOfTheNoticeStaysEnglish)
{
    const Texts english = Notice();
    ASSERT_TRUE(std::any_of(english.begin(), english.end(),
                            [](const auto& entry) { return entry.second.contains(QStringLiteral("shown with")); }))
        << "the notice has no hint to translate";
    Install();
    ExpectAllTranslated(english, Notice(), {});
}

// A hint names its option as the menu does, in the same words.
TEST_P(TranslatedWindows, TheNoticesHintNamesTheMenuItem)
{
    Install();
    const Texts notice = Notice(true);
    const QString item = QCoreApplication::translate("TForm1", "Show all volumes");
    EXPECT_TRUE(std::any_of(notice.begin(), notice.end(),
                            [&](const auto& entry) { return entry.second.contains(item); }))
        << item.toStdString();
}

// The longer captions fit: a label's text is not cut at its right edge,
// and a widget lies inside its parent.
TEST_P(TranslatedWindows, CaptionsFitTheirWidgets)
{
    Install();
    using uniaud::FakeControl;
    card->Add(FakeControl{.name = "Headphone Volume", .count = 2, .values = {5, 5}});
    Start();
    TAboutDlg about([](const std::string&, std::vector<std::string>&) {});
    about.show();
    QCoreApplication::processEvents();
    for (QWidget* window : {static_cast<QWidget*>(form1->Panel().Notice()), static_cast<QWidget*>(&about)}) {
        ASSERT_NE(window, nullptr);
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->text().isEmpty() || label->wordWrap() || !label->isVisibleTo(window))
                continue;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << label->text().toStdString();
            const QRect inParent = label->geometry();
            EXPECT_TRUE(label->parentWidget()->rect().contains(inParent)) << label->text().toStdString();
        }
    }
}

// Without a card the notice has no hints to widen it: the longer counts
// widen it themselves, in a large desktop menu font too.
TEST_P(TranslatedWindows, TheNoticeWithoutACardFitsItsCounts)
{
    Install();
    const QFont menuFont = QApplication::font("QMenu");
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 16), "QMenu");
    card->cardInfos.clear();
    Start();
    ASSERT_NE(form1->Panel().Notice(), nullptr);
    for (QLabel* label : form1->Panel().Notice()->findChildren<QLabel*>()) {
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << label->text().toStdString();
        EXPECT_TRUE(form1->Panel().Notice()->rect().contains(label->geometry())) << label->text().toStdString();
    }
    Stop();
    QApplication::setFont(menuFont, "QMenu");
}

// What the user is asked is in the language; the log and its file, which
// users send in with bug reports, keep their English lines.
TEST_P(TranslatedWindows, QuestionsInTheLanguageTheLogInEnglish)
{
    Install();
    AddTypicalCard();
    Start();
    form1->ShowError("uniaud_mixer_get_ctls_number: error $FFFFFFEA");
    form1->ShowWarning("RestoreState: Inconsistent restore data");
    ASSERT_EQ(questions.size(), 2U);
    EXPECT_EQ(questions[0].title, QCoreApplication::translate("TForm1", "Message").toStdString());
    EXPECT_EQ(questions[0].text, "uniaud_mixer_get_ctls_number: error $FFFFFFEA" +
                                     QCoreApplication::translate("TForm1", ". Close the program?").toStdString());
    EXPECT_EQ(questions[1].title, QCoreApplication::translate("TForm1", "Warning").toStdString());
    EXPECT_NE(questions[1].title, "Warning");
    EXPECT_TRUE(Logged("Error: uniaud_mixer_get_ctls_number: error $FFFFFFEA"));
    EXPECT_TRUE(Logged("Warning: RestoreState: Inconsistent restore data"));
    std::ifstream file(DebugLogFileName);
    std::stringstream saved;
    saved << file.rdbuf();
    EXPECT_NE(saved.str().find("Error: uniaud_mixer_get_ctls_number: error $FFFFFFEA\r\n"), std::string::npos);
}

// The notice's reason, where the program words it itself, is in the
// language; the device keeps its name.
TEST_P(TranslatedWindows, TheNoticesOwnReasonsAreInTheLanguage)
{
    Install();
    struct Reason {
        const char* english;
        bool withChannels;
        uniaud::Call call;
        int32_t code;
    };
    for (const Reason& reason : {Reason{"The card has no controls.", false, uniaud::Call::GetVersion, 0},
                                 Reason{"no such device: fake", true, uniaud::Call::GetControlCount, -ENOENT}}) {
        SCOPED_TRACE(reason.english);
        NewCard();
        if (reason.withChannels)
            AddTypicalCard();
        if (reason.code != 0)
            card->Fail(reason.call, reason.code);
        Start();
        ASSERT_NE(form1->Panel().Notice(), nullptr);
        const auto& hints = form1->Panel().Notice()->HintLabels();
        ASSERT_FALSE(hints.empty()) << "no reason";
        const std::string shown = hints.front()->text().toStdString();
        EXPECT_NE(shown, reason.english) << "still English";
        if (reason.withChannels) {
            EXPECT_NE(shown.find("fake"), std::string::npos) << shown;
        }
        Stop();
    }
}

// Two cards of one name are told apart by their number and id, in the
// words of the language.
TEST_P(TranslatedWindows, TheSoundCardMenuTellsCardsOfOneNameApartInTheLanguage)
{
    Install();
    AddTypicalCard();
    uniaud::snd_ctl_card_info second = card->cardInfos[0];
    std::snprintf(second.id, sizeof second.id, "%s", "Second");
    card->cardInfos.push_back(second);
    Start();
    form1->Menu().SoundCardMI->Fill();
    const QList<QAction*> items = form1->Menu().SoundCardMI->actions();
    ASSERT_EQ(items.size(), 2);
    const QString name = QString::fromLatin1(card->cardInfos[0].name);
    const QString firstId = QString::fromLatin1(card->cardInfos[0].id);
    const QString english = QStringLiteral("%1 (card 0, %2)").arg(name, firstId);
    EXPECT_NE(items[0]->text().toStdString(), english.toStdString()) << "still English";
    EXPECT_TRUE(items[0]->text().startsWith(name)) << items[0]->text().toStdString();
    EXPECT_TRUE(items[0]->text().contains(firstId)) << items[0]->text().toStdString();
    EXPECT_TRUE(items[1]->text().contains(QStringLiteral("Second"))) << items[1]->text().toStdString();
    Stop();
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedWindows,
                         ::testing::Values(LanguageCase{"de_DE", {}}, LanguageCase{"fr_FR", {"Message"}}),
                         [](const auto& info) { return std::string(info.param.locale).substr(0, 2); });

}  // namespace
