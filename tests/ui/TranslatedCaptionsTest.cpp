// The "On" and "Off" of every button and lamp in each language, as the
// strips draw them: the whole caption inside the frame (and on the link
// button right of its mark), never cut at an edge.

#include "platform/Translations.h"
#include "ui/LampStrip.h"
#include "ui/LinkButton.h"
#include "ui/SwitchStrip.h"
#include "ui/VantorCtrlUnit.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QTranslator>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct CaptionCase {
    const char* locale;
    bool stackVertical;
};

// GoogleTest finds this by argument lookup and prints the case in words instead of as raw bytes.
void PrintTo(const CaptionCase& c, std::ostream* out)
{
    *out << c.locale << (c.stackVertical ? " stacked" : " side by side");
}

// The pixels the caption adds to the widget: drawn with it and without.
QRect CaptionInk(QWidget* widget, const std::function<void(const QString&)>& setText, const QString& caption)
{
    setText(caption);
    const QImage with = widget->grab().toImage();
    // Nothing but the text changes between the two pictures, so frame, background and mark cancel
    // out in the comparison.
    setText(QString());
    const QImage without = widget->grab().toImage();
    // Leaves the widget with the caption it came with.
    setText(caption);
    QRect ink;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            // Uniting with a null rectangle gives the other one, so the first differing pixel
            // starts the box; with no difference the box stays empty.
            if (with.pixel(x, y) != without.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// A caption cut at the widget's edges leaves ink in its outer columns.
void ExpectInsideTheFrame(QWidget* widget, const std::function<void(const QString&)>& setText, int left = 2)
{
    // QToolButton and QLabel both have a "text" property, so one helper serves buttons and lamps.
    const QString caption = widget->property("text").toString();
    SCOPED_TRACE(caption.toStdString());
    const QRect ink = CaptionInk(widget, setText, caption);
    // An empty box has right() of -1 and would pass the check on the right. The ASSERT leaves this
    // helper alone; the calling test goes on with its next widget.
    ASSERT_FALSE(ink.isEmpty()) << "no caption";
    EXPECT_GE(ink.left(), left) << "the caption is cut on the left";
    // The last column is width - 1, so two columns must stay free on the right, as the default
    // left of 2 keeps two free on the left: in a widget 40 wide the ink may cover columns 2 to 37.
    EXPECT_LE(ink.right(), widget->width() - 3) << "the caption is cut on the right";
}

class TranslatedCaptions : public ::testing::TestWithParam<CaptionCase> {
protected:
    void SetUp() override
    {
        if (QLatin1String(GetParam().locale).startsWith(QLatin1String("en")))
            return;  // the texts of the code
        // The translator is in place before the test body builds its widgets. A fatal failure here
        // makes GoogleTest skip the body, so a language without a catalogue is not tested with the
        // English texts.
        const QString language = InstallTranslations(*QCoreApplication::instance(),
                                                     QLocale(QString::fromLatin1(GetParam().locale)),
                                                     {QStringLiteral(KORBELLO_TEST_TRANSLATIONS_DIR)});
        ASSERT_FALSE(language.isEmpty()) << "no catalogue for " << GetParam().locale;
    }
    void TearDown() override
    {
        // Clears the translators that hang under the application, so that one case's language does
        // not reach the next. findChildren returns a list of its own, which deleting the children
        // does not disturb.
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

TEST_P(TranslatedCaptions, TheChannelSwitchAndTheLinkShowTheirWholeCaption)
{
    for (const bool down : {true, false}) {
        SCOPED_TRACE(down ? "on" : "off");
        TVantorControl strip(nullptr, true, GetParam().stackVertical);
        strip.SetActive(down);
        QToolButton* active = strip.ActiveEb();
        ExpectInsideTheFrame(active, [active](const QString& text) { active->setText(text); });
        // The mark's box is known to LinkButton alone, hence the cast; a null result ends the test
        // before it is used.
        auto* link = qobject_cast<LinkButton*>(strip.LockedEb());
        ASSERT_NE(link, nullptr);
        // right() is the mark's last column, so the caption may begin one column after it.
        ExpectInsideTheFrame(link, [link](const QString& text) { link->setText(text); }, link->MarkBox().right() + 1);
    }
}

TEST_P(TranslatedCaptions, TheSwitchAndTheLampOfOtherControlsShowTheirWholeCaption)
{
    // Declared before the strips, so they are destroyed first and take themselves off its list of
    // children.
    QWidget owner;
    for (const int32_t value : {1, 0}) {
        SCOPED_TRACE(value);
        TSwitchStrip iec(&owner,
                         {.id = 9, .name = "IEC958 Playback Switch", .kind = OtherKind::Switch, .max = 1, .values = {value}},
                         GetParam().stackVertical, 0x00C0C0C0u);
        QToolButton* button = iec.Button(0);
        ExpectInsideTheFrame(button, [button](const QString& text) { button->setText(text); });
        TLampStrip jack(&owner,
                        {.id = 11, .name = "Headphone Jack", .kind = OtherKind::Lamp, .readOnly = true, .max = 1,
                         .values = {value}},
                        GetParam().stackVertical, 0x00C0C0C0u);
        QLabel* lamp = jack.Lamp(0);
        ExpectInsideTheFrame(lamp, [lamp](const QString& text) { lamp->setText(text); });
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedCaptions,
                         ::testing::Values(CaptionCase{"en_US", true}, CaptionCase{"en_US", false},
                                           CaptionCase{"de_DE", true}, CaptionCase{"de_DE", false},
                                           CaptionCase{"fr_FR", true}, CaptionCase{"fr_FR", false}),
                         [](const auto& info) {
                             // Test names allow letters, digits and underscores and must differ
                             // within the suite: de_DE gives "de_DE_stacked" and "de_DE_side".
                             return std::string(info.param.locale) + (info.param.stackVertical ? "_stacked" : "_side");
                         });

}  // namespace
