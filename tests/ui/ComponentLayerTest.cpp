// The component layer's geometry convention, colour encoding and fonts.

#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/Geometry.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Bottom as Qt's geometry shows it, independent of what the layer stored.
int VisibleBottom(const QWidget& child)
{
    // QRect::bottom() is top + height - 1, hence the extra 1: a child at y 73 with height 20 has
    // bottom() 92, and 100 - 92 - 1 gives 7.
    return child.parentWidget()->height() - child.geometry().bottom() - 1;
}

// A 100 by 100 parent with a 10 by 20 child whose lower left corner is 5 from the left and 7 from
// the bottom. The parent starts hidden, and tests that depend on delivered resize events show it
// themselves.
class GeometryConvention : public testing::Test {
protected:
    QWidget parent;
    QWidget* child = new QWidget(&parent);  // owned by parent

    void SetUp() override
    {
        parent.resize(100, 100);
        child->resize(10, 20);
        SetLeftBottom(child, 5, 7);
    }
};

TEST_F(GeometryConvention, PlacesFromTheLowerLeftCorner)
{
    // Qt counts y from the top, so a bottom of 7 becomes 100 - 7 - 20 = 73.
    EXPECT_EQ(child->geometry(), QRect(5, 73, 10, 20));
    EXPECT_EQ(Left(child), 5);
    EXPECT_EQ(Bottom(child), 7);
}

TEST_F(GeometryConvention, ChildKeepsItsBottomWhenTheShownParentGrows)
{
    parent.show();
    parent.resize(100, 150);
    // The distance to the lower edge stays fixed, so y goes from 73 to 123 when the parent grows
    // by 50.
    EXPECT_EQ(child->y(), 150 - 7 - 20);
    EXPECT_EQ(VisibleBottom(*child), 7);
    // Shrinking has to work as well: at height 40 the child must move up to y 13.
    parent.resize(100, 40);
    EXPECT_EQ(VisibleBottom(*child), 7);
}

TEST_F(GeometryConvention, ChildKeepsItsBottomThroughResizesOfAHiddenParent)
{
    // Qt holds the resize events of hidden widgets back until they are shown.
    parent.resize(100, 0);
    // The way through height 0, where a bottom of 7 would mean y -27, must leave no trace.
    // Bottom() has to answer 7 while the parent is still hidden, and the visible geometry has to
    // agree once it is shown.
    parent.resize(100, 300);
    EXPECT_EQ(Bottom(child), 7);
    parent.show();
    EXPECT_EQ(VisibleBottom(*child), 7);
    EXPECT_EQ(Left(child), 5);
}

TEST_F(GeometryConvention, ChildKeepsItsBottomWhenItGetsTaller)
{
    parent.show();
    // A plain Qt resize keeps the top edge where it is, which would push the child's lower edge
    // down by 30. To keep a bottom of 7, y has to go from 73 to 43.
    child->resize(10, 50);
    EXPECT_EQ(VisibleBottom(*child), 7);
    EXPECT_EQ(child->height(), 50);
}

TEST_F(GeometryConvention, MovingAChildKeepsTheOtherCoordinate)
{
    SetLeft(child, 30);
    EXPECT_EQ(VisibleBottom(*child), 7);
    // The left edge set just before must survive this call; only y changes, to 100 - 12 - 20 = 68.
    SetBottom(child, 12);
    EXPECT_EQ(child->geometry(), QRect(30, 68, 10, 20));
}

TEST_F(GeometryConvention, ChildPlacedTheQtWayReportsItsBottom)
{
    auto* other = new QWidget(&parent);
    // This child never went through SetLeftBottom, so its bottom has to come from the Qt geometry:
    // 100 - 60 - 30 = 10.
    other->setGeometry(0, 60, 10, 30);
    EXPECT_EQ(Bottom(other), 10);
}

TEST(Drawing, SuspendAndResume)
{
    QWidget window;
    SuspendDrawing(&window);
    EXPECT_FALSE(window.updatesEnabled());
    ResumeDrawing(&window);
    EXPECT_TRUE(window.updatesEnabled());
}

TEST(Colors, PlainColoursRoundTrip)
{
    // The uneven values matter: with 0x123456 a swap of red and blue shows, which black, white and
    // pure green would not reveal.
    for (uint32_t color : {0x000000u, 0xFFFFFFu, 0x00FF00u, 0x123456u, 0xFEDCBAu}) {
        EXPECT_EQ(FromQColor(ToQColor(color)), color) << std::hex << color;
    }
    // QColor's comparison includes alpha, so this also requires an opaque result. In the other
    // direction alpha is dropped, and 0x40 leaves no mark on the value.
    EXPECT_EQ(ToQColor(0x123456u), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56, 0x40)), 0x123456u);
}

// The application palette is shared by all suites in the program, so it is saved before each test
// and put back afterwards, even when an assertion ends the test early.
class SystemColors : public testing::Test {
protected:
    QPalette saved = QApplication::palette();

    void TearDown() override { QApplication::setPalette(saved); }
};

TEST_F(SystemColors, FollowTheDesktopPalette)
{
    QPalette theme = saved;
    // Each role gets a different colour, so an index that is mapped to the wrong role cannot pass
    // by chance.
    theme.setColor(QPalette::Window, QColor(0xAB, 0xCD, 0xEF));
    theme.setColor(QPalette::WindowText, QColor(0x11, 0x22, 0x33));
    theme.setColor(QPalette::Button, QColor(0x44, 0x55, 0x66));
    theme.setColor(QPalette::Highlight, QColor(0x77, 0x88, 0x99));
    QApplication::setPalette(theme);

    EXPECT_EQ(ToQColor(DialogBackgroundColor), QColor(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(ToQColor(SystemColorFlag + 0x1B), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(ToQColor(SystemColorFlag + 0x0F), QColor(0x44, 0x55, 0x66));
    EXPECT_EQ(ToQColor(SystemColorFlag + 0x0D), QColor(0x77, 0x88, 0x99));
    // An index without a mapping gets the window background colour.
    EXPECT_EQ(ToQColor(SystemColorFlag + 0xFF), QColor(0xAB, 0xCD, 0xEF)) << "unknown index";
    // Converting back gives the resolved plain colour; the system colour's flag and index are not
    // recovered.
    EXPECT_EQ(FromQColor(ToQColor(DialogBackgroundColor)), 0xABCDEFu);
}

// A family of the screen's list that has a bold style, if any.
std::optional<QString> FamilyWithBold()
{
    // The style must be listed as exactly "Bold"; a family offering only "Bold Italic" does not
    // count.
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::styles(family).contains(QStringLiteral("Bold")))
            return family;
    }
    return std::nullopt;
}

TEST(ScreenFonts, FaceIsAFamilyOrAFamilyAndOneOfItsStyles)
{
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    // The family name alone is a complete face, with no style word needed.
    const auto plain = FindScreenFont(families.front().toStdString(), 11);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->family(), families.front());
    EXPECT_EQ(plain->pointSize(), 11);

    const auto boldFamily = FamilyWithBold();
    ASSERT_TRUE(boldFamily) << "the test machine has no bold font";
    const auto bold = FindScreenFont((*boldFamily + QStringLiteral(" Bold")).toStdString(), 8);
    ASSERT_TRUE(bold);
    // QFontInfo describes the font that Qt really matched, so a silent substitute would show here,
    // where the requested family name would not.
    EXPECT_EQ(QFontInfo(*bold).family(), *boldFamily);
    EXPECT_TRUE(QFontInfo(*bold).bold());
    EXPECT_EQ(bold->pointSize(), 8);
}

TEST(ScreenFonts, OnlyFacesOfTheListAreFound)
{
    EXPECT_FALSE(FindScreenFont("No Such Face", 9));
    EXPECT_FALSE(FindScreenFont("", 9));
    const auto boldFamily = FamilyWithBold();
    ASSERT_TRUE(boldFamily);
    // A known family does not rescue an unknown style, and in the next check a size of 0 fails
    // although the face exists.
    EXPECT_FALSE(FindScreenFont((*boldFamily + QStringLiteral(" NoSuchStyle")).toStdString(), 9));
    EXPECT_FALSE(FindScreenFont(boldFamily->toStdString(), 0));
    // fontconfig answers for "Helvetica" with a substitute; that is not a
    // face of the list.
    EXPECT_EQ(FindScreenFont("Helvetica Bold", 8).has_value(),
              QFontDatabase::families().contains(QStringLiteral("Helvetica")));
}

TEST(ProfileFonts, MenuFontIsTheDesktopsMenuFontInTheScreensList)
{
    // The value has the form size, dot, face, as in "12.Family", and is split at the first dot.
    const std::string menus = QueryProfileString("PM_SystemFonts", "Menus", "fallback");
    const QFontInfo desktop(QApplication::font("QMenu"));
    const std::size_t dot = menus.find('.');
    ASSERT_NE(dot, std::string::npos) << menus;
    EXPECT_EQ(menus.substr(0, dot), std::to_string(desktop.pointSize()));
    // rfind with position 0 is a prefix test: the face must begin with the family, but a style may
    // follow it.
    EXPECT_EQ(menus.substr(dot + 1).rfind(desktop.family().toStdString(), 0), 0u) << menus;

    const auto font = MenuFont();
    ASSERT_TRUE(font) << menus;
    EXPECT_EQ(font->family(), desktop.family());
    EXPECT_EQ(font->pointSize(), desktop.pointSize());
}

TEST(ProfileFonts, OtherKeysGiveTheFallback)
{
    // Neither another key beside "Menus" nor "Menus" under another section is answered, so the
    // caller's fallback comes back unchanged.
    EXPECT_EQ(QueryProfileString("PM_SystemFonts", "WindowText", "fb"), "fb");
    EXPECT_EQ(QueryProfileString("PM_Colors", "Menus", ""), "");
}

TEST(ProfileFonts, ValueGivesPointSizeAndFace)
{
    const QString family = QFontDatabase::families().front();
    const auto font = FontFromProfileString("12." + family.toStdString());
    ASSERT_TRUE(font);
    EXPECT_EQ(font->family(), family);
    EXPECT_EQ(font->pointSize(), 12);
    // This value is well formed but names an unlisted face, so the result is empty; malformed
    // values are treated differently, as the next test shows.
    EXPECT_FALSE(FontFromProfileString("12.No Such Face"));
}

TEST(ProfileFonts, MalformedValuesCountAsNone)
{
    const QString family = QFontDatabase::families().front();
    const auto none = FontFromProfileString("");
    // A missing value can still give a font: the result is present exactly when "WarpSans Bold" at
    // 9 points is found on this machine. The loop therefore compares with this result and does not
    // expect an empty one.
    EXPECT_EQ(none.has_value(), FindScreenFont("WarpSans Bold", 9).has_value());
    // In order: no size or dot, an empty size, a size that is no number, zero, a negative size,
    // and a size without a face.
    for (const std::string& value : {family.toStdString(), "." + family.toStdString(), "x." + family.toStdString(),
                                     "0." + family.toStdString(), "-3." + family.toStdString(), std::string("12.")}) {
        const auto font = FontFromProfileString(value);
        EXPECT_EQ(font.has_value(), none.has_value()) << value;
        // Fonts can only be compared where both exist; the check above has already reported a
        // difference in presence.
        if (font && none) {
            EXPECT_EQ(*font, *none) << value;
        }
    }
}

}  // namespace
