// Scroll bars only where the strips do not fit the window, and never over
// a strip. The suite also runs at a fractional scale (QT_FONT_DPI=144).

#include "MainWindowFixture.h"

#include "platform/System.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Opens the window in both stacking directions with strips that fit, strips that outgrow the
// screen, and a window made smaller afterwards, then compares the two scroll bars with the sizes
// of viewport and content. The stored option picks the direction, and with it which bar runs along
// the strips and which across. Only the bar along them may appear, and only when the strips do not
// fit.
enum class Fit { Fits, TallerThanTheScreen, MadeSmallerByTheUser };

struct ScrollCase {
    const char* name;
    bool stackVertical;
    Fit fit;
};

void PrintTo(const ScrollCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScrollBarTest : public MainWindowTest, public ::testing::WithParamInterface<ScrollCase> {
protected:
    // QScrollArea puts its widget inside a viewport, so the area is the panel's grandparent. The
    // cast gives nullptr if that nesting changes, which the test asserts on.
    QScrollArea* Area() const { return qobject_cast<QScrollArea*>(form1->Panel().Widget()->parentWidget()->parentWidget()); }
};

TEST_P(ScrollBarTest, BarsOnlyWhereTheStripsDoNotFit)
{
    const ScrollCase& c = GetParam();
    WriteSettings(std::string("[OPTIONS]\nSTACKVERTICAL=") + (c.stackVertical ? "True" : "False") + "\n");
    const int screen = c.stackVertical ? ScreenHeight() : ScreenWidth();
    // Enough strips to pass the edge when each takes 72 pixels along the stacking: a screen 1080
    // high gives 15 + 3 = 18 strips, or 1296 pixels.
    AddChannels(c.fit == Fit::TallerThanTheScreen ? screen / 72 + 3 : 3, true, true);
    Start();
    if (c.fit == Fit::MadeSmallerByTheUser) {
        if (c.stackVertical)
            form1->SetClientHeight(form1->ClientHeight() - 60);
        else
            form1->SetClientWidth(form1->ClientWidth() - 60);
    }
    // The new size reaches the scroll area through events, so bars and viewport are measured only
    // after these have run.
    QCoreApplication::processEvents();
    QScrollArea* area = Area();
    ASSERT_NE(area, nullptr);

    QScrollBar* along = c.stackVertical ? area->verticalScrollBar() : area->horizontalScrollBar();
    QScrollBar* across = c.stackVertical ? area->horizontalScrollBar() : area->verticalScrollBar();
    EXPECT_EQ(along->isVisible(), c.fit != Fit::Fits);
    EXPECT_FALSE(across->isVisible());
    // Across the stacking every strip is seen whole; along it, the bar
    // reaches the last one.
    const QSize viewport = area->viewport()->size();
    const QSize content = form1->Panel().Widget()->size();
    if (c.stackVertical) {
        EXPECT_GE(viewport.width(), content.width());
        // The bar's range is just the hidden part: content 216 high in a viewport of 156 gives a
        // maximum of 60. When all fits the difference is 0 or less, and the range is 0.
        EXPECT_EQ(along->maximum(), std::max(0, content.height() - viewport.height()));
    } else {
        EXPECT_GE(viewport.height(), content.height());
        EXPECT_EQ(along->maximum(), std::max(0, content.width() - viewport.width()));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScrollBarTest,
                         ::testing::Values(ScrollCase{"StackedFits", true, Fit::Fits},
                                           ScrollCase{"StackedTallerThanTheScreen", true, Fit::TallerThanTheScreen},
                                           ScrollCase{"StackedMadeLower", true, Fit::MadeSmallerByTheUser},
                                           ScrollCase{"SideBySideFits", false, Fit::Fits},
                                           ScrollCase{"SideBySideWiderThanTheScreen", false, Fit::TallerThanTheScreen},
                                           ScrollCase{"SideBySideMadeNarrower", false, Fit::MadeSmallerByTheUser}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
