// The two buttons of a stereo strip are told apart by their look: the link
// button carries a chain-link mark, the switch does not.

#include "StripTestSupport.h"

#include "ui/LinkButton.h"

#include <QFont>
#include <QImage>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

namespace {

struct ButtonsCase {
    const char* name;
    bool stackVertical;
    bool down;
};

void PrintTo(const ButtonsCase& c, std::ostream* out)
{
    *out << c.name;
}

// Pixels of area drawn in color, give or take the smoothing of the edges.
int PixelsNear(const QImage& image, const QRect& area, const QColor& color)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int distance = std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green())
                                 + std::abs(pixel.blue() - color.blue());
            count += distance < 200 ? 1 : 0;
        }
    }
    return count;
}

// A stereo strip in the case's arrangement and state; both sliders at 0, so
// that the link follows the switch.
class StripButtonsLook : public ::testing::TestWithParam<ButtonsCase> {
protected:
    TVantorControl strip{nullptr, true, GetParam().stackVertical};

    LinkButton* Link()
    {
        strip.SetActive(GetParam().down);
        return qobject_cast<LinkButton*>(strip.LockedEb());
    }
};

TEST_P(StripButtonsLook, LinkButtonCarriesAMarkTheSwitchDoesNot)
{
    const ButtonsCase& c = GetParam();
    LinkButton* link = Link();
    ASSERT_EQ(strip.LockedEb()->isChecked(), c.down);
    ASSERT_EQ(strip.ActiveEb()->text(), strip.LockedEb()->text());
    EXPECT_EQ(strip.LockedEb()->text(), c.down ? "On" : "Off");
    ASSERT_NE(link, nullptr);
    const QImage linkImage = link->grab().toImage();
    const QImage switchImage = strip.ActiveEb()->grab().toImage();
    ASSERT_EQ(linkImage.size(), switchImage.size());
    EXPECT_NE(linkImage, switchImage) << "the two buttons look the same";
    const QColor ink = link->palette().color(QPalette::ButtonText);
    EXPECT_GT(PixelsNear(linkImage, link->MarkBox(), ink), 8) << "no mark";
    EXPECT_TRUE(link->rect().contains(link->MarkBox()));
}

// The caption shares the button with the mark: every pixel it draws lies
// right of the mark and inside the frame. A font too large for the button
// (a large desktop font) is drawn smaller, not cut off: its letters are no
// taller than in the strip's own font, give or take a row.
TEST_P(StripButtonsLook, TheCaptionKeepsClearOfTheMarkAndFitsTheButton)
{
    LinkButton* link = Link();
    ASSERT_NE(link, nullptr);
    const QString caption = link->text();
    const QRect mark = link->MarkBox();
    int ownFontHeight = 0;
    for (const int scale : {1, 3}) {
        SCOPED_TRACE(scale);
        QFont font = strip.font();
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * scale);
        else
            font.setPixelSize(font.pixelSize() * scale);
        link->setFont(font);
        link->setText(caption);
        const QImage with = link->grab().toImage();
        link->setText(QString());
        const QImage without = link->grab().toImage();
        ASSERT_EQ(with.size(), without.size());
        QRect ink;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                if (with.pixel(x, y) != without.pixel(x, y))
                    ink |= QRect(x, y, 1, 1);
            }
        }
        ASSERT_FALSE(ink.isEmpty()) << "no caption";
        EXPECT_GT(ink.left(), mark.right()) << "the caption is drawn over the mark";
        EXPECT_LT(ink.right(), with.width() - 2) << "the caption runs into the frame";
        if (scale == 1)
            ownFontHeight = ink.height();
        else
            EXPECT_LE(ink.height(), ownFontHeight + 1) << "a caption too large for the button is cut, not shrunk";
    }
}

// Two links of a chain slant up to the right: their ink lies along the
// rising diagonal of the mark's box, not along the falling one.
TEST_P(StripButtonsLook, TheMarkSlantsUpToTheRight)
{
    LinkButton* link = Link();
    ASSERT_NE(link, nullptr);
    link->setText(QString());
    const QImage image = link->grab().toImage();
    const QColor ink = link->palette().color(QPalette::ButtonText);
    const QRect box = link->MarkBox();
    const QPoint centre = box.center();
    const int rising = PixelsNear(image, QRect(QPoint(centre.x() + 1, box.top()), QPoint(box.right(), centre.y() - 1)), ink)
                       + PixelsNear(image, QRect(QPoint(box.left(), centre.y() + 1), QPoint(centre.x() - 1, box.bottom())), ink);
    const int falling = PixelsNear(image, QRect(box.topLeft(), QPoint(centre.x() - 1, centre.y() - 1)), ink)
                        + PixelsNear(image, QRect(QPoint(centre.x() + 1, centre.y() + 1), box.bottomRight()), ink);
    EXPECT_GT(rising, falling + falling / 2) << "rising " << rising << ", falling " << falling;
}

INSTANTIATE_TEST_SUITE_P(States, StripButtonsLook,
                         ::testing::Values(ButtonsCase{"StackedUp", true, false}, ButtonsCase{"StackedDown", true, true},
                                           ButtonsCase{"ColumnsUp", false, false},
                                           ButtonsCase{"ColumnsDown", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
