// The style keeps a picture of a button per palette it is drawn with; the
// strip's On/Off buttons must be drawn with one palette per colour, not a
// new one per toggle or per strip, or the pictures pile up.

#include "StripTestSupport.h"

#include "ui/ToggleButton.h"

#include <QProxyStyle>
#include <QStyleOptionComplex>
#include <QToolButton>

#include <set>

namespace {

// Notes the cache key of every palette a tool button is drawn with.
class PaletteKeys : public QProxyStyle {
public:
    mutable std::set<qint64> keys;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control == CC_ToolButton)
            keys.insert(option->palette.cacheKey());
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
};

class ToggleButtons : public StripFixture {};

TEST_F(ToggleButtons, AreDrawnWithOnePalettePerColourHoweverOftenTheyToggle)
{
    PaletteKeys style;
    TVantorControl first(nullptr, true, false);
    first.SetHasSwitch(true);
    first.ActiveEb()->setStyle(&style);
    for (int i = 0; i < 20; ++i) {
        first.SetActive(i % 2 == 0);
        first.ActiveEb()->grab();
    }
    EXPECT_EQ(style.keys.size(), 2u) << "one palette for On, one for Off";

    // A strip built anew, as after the card's return, draws with the same two.
    TVantorControl second(nullptr, true, false);
    second.SetHasSwitch(true);
    second.ActiveEb()->setStyle(&style);
    second.LockedEb()->setStyle(&style);
    for (bool active : {true, false}) {
        second.SetActive(active);
        second.ActiveEb()->grab();
        second.LockedEb()->grab();
    }
    EXPECT_EQ(style.keys.size(), 2u);
}

TEST(SharedPalette, IsOnePaletteForEachSetOfColours)
{
    QPalette green;
    green.setColor(QPalette::Button, Qt::green);
    QPalette red;
    red.setColor(QPalette::Button, Qt::red);
    QPalette alsoGreen = red;
    alsoGreen.setColor(QPalette::Button, Qt::green);

    EXPECT_EQ(SharedPalette(green).cacheKey(), SharedPalette(alsoGreen).cacheKey());
    EXPECT_NE(SharedPalette(green).cacheKey(), SharedPalette(red).cacheKey());
    EXPECT_EQ(SharedPalette(red).color(QPalette::Button), QColor(Qt::red));

    // A disabled button is drawn in the disabled colours, an enabled one in
    // the active colours, whichever asked first.
    QPalette disabledGreen = green;
    disabledGreen.setCurrentColorGroup(QPalette::Disabled);
    EXPECT_EQ(SharedPalette(disabledGreen).currentColorGroup(), QPalette::Disabled);
    EXPECT_EQ(SharedPalette(green).currentColorGroup(), QPalette::Active);
    EXPECT_EQ(SharedPalette(disabledGreen).cacheKey(), SharedPalette(green).cacheKey());
}

}  // namespace
