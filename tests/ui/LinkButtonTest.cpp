// The two buttons of a stereo strip are told apart by their look: the link
// button carries a chain-link mark, the switch does not.

#include "StripTestSupport.h"

#include "ui/LinkButton.h"

#include <QImage>
#include <QToolButton>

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

class StripButtonsLook : public ::testing::TestWithParam<ButtonsCase> {};

TEST_P(StripButtonsLook, LinkButtonCarriesAMarkTheSwitchDoesNot)
{
    const ButtonsCase& c = GetParam();
    TVantorControl strip(nullptr, true, c.stackVertical);
    strip.SetActive(c.down);  // both sliders at 0: the link follows the switch
    ASSERT_EQ(strip.LockedEb()->isChecked(), c.down);
    ASSERT_EQ(strip.ActiveEb()->text(), strip.LockedEb()->text());
    EXPECT_EQ(strip.LockedEb()->text(), c.down ? "On" : "Off");

    auto* link = qobject_cast<LinkButton*>(strip.LockedEb());
    ASSERT_NE(link, nullptr);
    const QImage linkImage = link->grab().toImage();
    const QImage switchImage = strip.ActiveEb()->grab().toImage();
    ASSERT_EQ(linkImage.size(), switchImage.size());
    EXPECT_NE(linkImage, switchImage) << "the two buttons look the same";
    const QColor ink = link->palette().color(QPalette::ButtonText);
    EXPECT_GT(PixelsNear(linkImage, link->MarkBox(), ink), 8) << "no mark";
    EXPECT_TRUE(link->rect().contains(link->MarkBox()));
}

INSTANTIATE_TEST_SUITE_P(States, StripButtonsLook,
                         ::testing::Values(ButtonsCase{"StackedUp", true, false}, ButtonsCase{"StackedDown", true, true},
                                           ButtonsCase{"ColumnsUp", false, false},
                                           ButtonsCase{"ColumnsDown", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
