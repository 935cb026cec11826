// The notice shown in place of the strips.

#include "StripTestSupport.h"

#include "platform/Colors.h"

#include <QLabel>

namespace {



// A version number as the driver gives it, and the text expected after the caption.
struct VersionCase {
    int32_t driverVersion;
    const char* shown;
};

void PrintTo(const VersionCase& version, std::ostream* out)
{
    *out << version.driverVersion;
}

class WarningVersion : public testing::TestWithParam<VersionCase> {};

TEST_P(WarningVersion, MajorAndMinorTruncateTowardZero)
{
    TVantorWarning warning(nullptr, {.driverVersion = GetParam().driverVersion});
    EXPECT_EQ(warning.VersionLabel()->text().toStdString(), std::string("Uniaud32.sys version: ") + GetParam().shown);
}

// The number is major * 100 + minor, split by integer division and remainder, which both truncate
// toward zero: -250 gives -2 and -50, shown as "-2.-50", and -1 gives "0.-1". The minor part is
// not padded, so 105 reads "1.5".
INSTANTIATE_TEST_SUITE_P(Versions, WarningVersion,
                         testing::Values(VersionCase{115, "1.15"}, VersionCase{105, "1.5"}, VersionCase{-1, "0.-1"},
                                         VersionCase{0, "0.0"}, VersionCase{-250, "-2.-50"},
                                         VersionCase{2000, "20.0"}),
                         [](const testing::TestParamInfo<VersionCase>& info) {
                             // A minus sign is not allowed in a test name, so -250 becomes
                             // "Minus250" and stays distinct from a positive 250.
                             const int32_t version = info.param.driverVersion;
                             return (version < 0 ? "Minus" : "") + std::to_string(version < 0 ? -version : version);
                         });

class Warning : public testing::Test {};

TEST_F(Warning, ShowsWhatTheDriverAnswered)
{
    // The negative count must appear as it came, neither hidden nor turned into 0.
    TVantorWarning warning(nullptr, {.driverVersion = 115, .cardCount = -5, .cardNumber = 2, .controlCount = 42});
    EXPECT_EQ(warning.title(), "Warning");
    EXPECT_EQ(warning.CardCountLabel()->text(), "Number of cards found: -5");
    EXPECT_EQ(warning.CardNumberLabel()->text(), "Using card number: 2");
    EXPECT_EQ(warning.ControlCountLabel()->text(), "Number of controls: 42");
    EXPECT_EQ(warning.VersionLabel()->text(), "Uniaud32.sys version: 1.15");
}

TEST_F(Warning, LabelsReadFromTheTopDown)
{
    TVantorWarning warning(nullptr, {});
    warning.show();
    EXPECT_EQ(warning.size(), QSize(280, 84));
    // Each line is 16 high and stands 16 above the next, so the four meet without a gap: 4, 20,
    // 36, 52. The top one ends at 68, which leaves 16 of the 84 above it.
    EXPECT_EQ(Placed(warning.VersionLabel()), (Box{24, 52, 232, 16}));
    EXPECT_EQ(Placed(warning.CardCountLabel()), (Box{24, 36, 232, 16}));
    EXPECT_EQ(Placed(warning.CardNumberLabel()), (Box{24, 20, 232, 16}));
    EXPECT_EQ(Placed(warning.ControlCountLabel()), (Box{24, 4, 232, 16}));
    EXPECT_TRUE(warning.VersionLabel()->alignment() & Qt::AlignLeft);
}

TEST_F(Warning, ACardThatIsGoneIsNamedOnTopOfTheOtherLines)
{
    TVantorWarning present(nullptr, {});
    EXPECT_EQ(present.UnavailableLabel(), nullptr);

    TVantorWarning warning(nullptr, {}, "Korbello Virtual Card");
    warning.show();
    // The extra line adds its 16 to the height, 84 + 16 = 100, and stands at 52 + 16 = 68. The
    // other lines keep their Bottom values, since these count from the lower edge.
    EXPECT_EQ(warning.size(), QSize(280, 100));
    ASSERT_NE(warning.UnavailableLabel(), nullptr);
    EXPECT_EQ(warning.UnavailableLabel()->text(), "Card not available: Korbello Virtual Card");
    // The name fits, so the label shows it whole and needs no tool tip.
    EXPECT_TRUE(warning.UnavailableLabel()->toolTip().isEmpty());
    EXPECT_EQ(Placed(warning.UnavailableLabel()), (Box{24, 68, 248, 16}));
    EXPECT_EQ(Placed(warning.VersionLabel()), (Box{24, 52, 232, 16}));
    EXPECT_EQ(Placed(warning.ControlCountLabel()), (Box{24, 4, 232, 16}));
}

TEST_F(Warning, ANameTooLongForTheLineEndsInAnEllipsis)
{
    const QString name = "Logitech USB Headset H340 with a name longer than any line";
    TVantorWarning warning(nullptr, {}, name);
    const QLabel* label = warning.UnavailableLabel();
    ASSERT_NE(label, nullptr);
    // The text is shortened at its end: the caption and the start of the name must survive.
    EXPECT_TRUE(label->text().startsWith("Card not available: Logitech"));
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
    // Measured in the label's own font, the ellipsis included.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    // The tool tip carries the whole line that the label could not show.
    EXPECT_EQ(label->toolTip(), "Card not available: " + name);
}

TEST_F(Warning, FilledWithTheStripColour)
{
    TVantorWarning warning(nullptr, {});
    warning.SetColor(0x336699u);
    // Beside the caption, outside the frame the style draws.
    const QPoint besideCaption(270, 2);
    // Three different bytes show that the colour is read as red, green, blue from the high byte
    // down; a swapped order would give another pixel.
    EXPECT_EQ(warning.grab().toImage().pixelColor(besideCaption), QColor(0x33, 0x66, 0x99));

    // A second colour on the same window must replace the first one at the next drawing.
    warning.SetColor(0x00FF00u);
    EXPECT_EQ(warning.grab().toImage().pixelColor(besideCaption), QColor(0, 255, 0));
}

}  // namespace
