// What the strip draws: its fill, the etched frame and the channel name.

#include "StripTestSupport.h"

#include "platform/Colors.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include <ostream>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint32_t Fill = 0x336699u;
const QColor FillColor(0x33, 0x66, 0x99);
const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);

struct FramePixel {
    const char* edge;
    int x;
    int y;  // from the strip's bottom edge
    QColor color;
};

struct FrameCase {
    const char* name;
    bool stereo;
    bool stackVertical;
    std::vector<FramePixel> pixels;
};

// Pixels in the middle of each edge, away from the name.
const FrameCase FrameCases[] = {
    {"StackedStereo", true, true,
     {{"fill", 1, 1, FillColor}, {"outer left", 3, 20, Black}, {"inner left", 4, 20, White},
      {"outer top", 260, 65, Black}, {"inner top", 260, 64, White},
      {"outer right", 277, 20, White}, {"inner right", 276, 20, Black},
      {"outer bottom", 140, 3, White}, {"inner bottom", 140, 4, Black},
      {"inside", 140, 5, FillColor}, {"above the frame", 260, 68, FillColor}}},
    {"StackedMono", false, true,
     {{"outer left", 3, 20, Black}, {"inner left", 4, 20, White}, {"outer top", 260, 41, Black},
      {"inner top", 260, 40, White}, {"outer bottom", 140, 3, White}, {"inner bottom", 140, 4, Black}}},
    {"SideBySideStereo", true, false,
     {{"fill", 2, 140, FillColor}, {"outer left", 6, 10, Black}, {"inner left", 7, 10, White},
      {"outer top", 40, 277, Black}, {"inner top", 40, 276, White},
      {"outer right", 69, 100, White}, {"inner right", 68, 100, Black},
      {"outer bottom", 40, 3, White}, {"inner bottom", 40, 4, Black}}},
    {"SideBySideMono", false, false,
     {{"outer left", 6, 10, Black}, {"inner left", 7, 10, White}, {"outer right", 45, 100, White},
      {"inner right", 44, 100, Black}}},
};

void PrintTo(const FrameCase& frame, std::ostream* out)
{
    *out << frame.name;
}

QImage Grab(TVantorControl& strip)
{
    return strip.grab().toImage();
}

class StripPaint : public testing::TestWithParam<FrameCase> {};

TEST_P(StripPaint, EtchedFrameOnTheStripColour)
{
    const FrameCase& frame = GetParam();
    TVantorControl strip(nullptr, frame.stereo, frame.stackVertical, Fill);
    strip.SetVolumeName("Master");
    const QImage image = Grab(strip);
    for (const FramePixel& pixel : frame.pixels) {
        EXPECT_EQ(image.pixelColor(pixel.x, strip.height() - 1 - pixel.y), pixel.color)
            << pixel.edge << " at " << pixel.x << ", " << pixel.y;
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, StripPaint, testing::ValuesIn(FrameCases),
                         [](const testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

// Pixels of a rectangle (Qt's y down) that are not the fill colour.
int MarkedPixels(const QImage& image, const QRect& area)
{
    int marked = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            marked += image.pixelColor(x, y) != FillColor ? 1 : 0;
    }
    return marked;
}

class StripName : public testing::Test {};

struct NamePlace {
    const char* name;
    bool stackVertical;  // stacked strips are stereo here, columns mono
    QRect edge;          // outside the frame: only the name draws there
    QRect drawn;         // where the name's first letters go
    QRect clear;         // before the name's start
};

void PrintTo(const NamePlace& c, std::ostream* os)
{
    *os << c.name;
}

class StripNamePlace : public StripName, public ::testing::WithParamInterface<NamePlace> {};

// Stacked, the name runs across the top edge from W div 10; in columns it
// reads up the left edge from Qt's row of y = H div 10 (280 - 28).
TEST_P(StripNamePlace, OnlyTheNameDrawsOutsideTheFrame)
{
    const NamePlace& c = GetParam();
    TVantorControl strip(nullptr, c.stackVertical, c.stackVertical, Fill);
    EXPECT_EQ(MarkedPixels(Grab(strip), c.edge), 0);

    strip.SetVolumeName("Master");
    const QImage named = Grab(strip);
    EXPECT_GT(MarkedPixels(named, c.drawn), 10);
    EXPECT_EQ(MarkedPixels(named, c.clear), 0) << "nothing before the name's start";
}

INSTANTIATE_TEST_SUITE_P(StripName, StripNamePlace,
                         ::testing::Values(NamePlace{"stacked", true, QRect(0, 0, 280, 6), QRect(28, 0, 60, 6),
                                                     QRect(0, 0, 27, 6)},
                                           NamePlace{"columns", false, QRect(0, 0, 6, 280), QRect(0, 192, 6, 60),
                                                     QRect(0, 253, 6, 27)}),
                         [](const auto& info) { return info.param.name; });

int Distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Pixels of an area nearer to color than half its distance from the fill:
// the smoothed text's own pixels, not its fringe.
int PixelsOf(const QImage& image, const QRect& area, const QColor& color, const QColor& fill)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += 2 * Distance(image.pixelColor(x, y), color) < Distance(fill, color) ? 1 : 0;
    }
    return count;
}

struct ContrastCase {
    const char* name;
    uint32_t fill;
    QColor text;
    QColor wrong;
};

void PrintTo(const ContrastCase& c, std::ostream* os)
{
    *os << c.name;
}

// The name is the point of a strip: black on light fills, white on dark
// ones, as the value labels are.
const ContrastCase Contrasts[] = {
    {"LightGrey", 0xE0E0E0u, Black, White},
    {"Yellow", 0xFFFF00u, Black, White},
    {"DarkGrey", 0x303030u, White, Black},
    {"Navy", 0x000080u, White, Black},
};

class StripNameContrast : public testing::TestWithParam<ContrastCase> {};

TEST_P(StripNameContrast, NameStandsOutFromTheFill)
{
    for (const bool stackVertical : {true, false}) {
        TVantorControl strip(nullptr, true, stackVertical, GetParam().fill);
        strip.SetVolumeName("Master");
        const QImage image = Grab(strip);
        const QRect nameArea = stackVertical ? QRect(28, 0, 60, 6) : QRect(0, 280 - 28 - 60, 6, 60);
        const QColor fill = ToQColor(GetParam().fill);
        EXPECT_GT(PixelsOf(image, nameArea, GetParam().text, fill), 10) << "stacked " << stackVertical;
        EXPECT_EQ(PixelsOf(image, nameArea, GetParam().wrong, fill), 0) << "stacked " << stackVertical;
    }
}

INSTANTIATE_TEST_SUITE_P(Fills, StripNameContrast, testing::ValuesIn(Contrasts),
                         [](const testing::TestParamInfo<ContrastCase>& info) { return info.param.name; });

// A strip in the desktop's dialog colour follows a dark desktop palette.
TEST_F(StripName, FollowsADarkDesktopPalette)
{
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(dark);
    TVantorControl strip(nullptr, true, true, DialogBackgroundColor);
    strip.SetVolumeName("Master");
    const QImage image = Grab(strip);
    QApplication::setPalette(before);
    const QColor fill(0x35, 0x35, 0x35);
    EXPECT_GT(PixelsOf(image, QRect(28, 0, 60, 6), White, fill), 10);
    EXPECT_EQ(PixelsOf(image, QRect(28, 0, 60, 6), Black, fill), 0);
}

// Side by side the two labels' boxes overlap by four pixels: three-digit
// values keep apart when each text keeps to its own slider's side.
TEST_F(StripName, SideBySideValuesKeepApart)
{
    TVantorControl strip(nullptr, true, false, Fill);
    strip.SetLeftMax(255);
    strip.SetRightMax(255);
    strip.SetLeftPos(170);
    strip.SetRightPos(188);
    const QImage image = Grab(strip);
    const QRect left = strip.LabelLeft()->geometry();
    const QRect right = strip.LabelRight()->geometry();
    ASSERT_TRUE(left.intersects(right));
    std::vector<int> textColumns;
    for (int x = left.left(); x <= right.right(); ++x) {
        if (MarkedPixels(image, QRect(x, left.top(), 1, left.height())) > 0)
            textColumns.push_back(x);
    }
    ASSERT_FALSE(textColumns.empty());
    EXPECT_LE(textColumns.front() - left.left(), 2) << "the left value starts at its box's left edge";
    EXPECT_LE(right.right() - textColumns.back(), 2) << "the right value ends at its box's right edge";
    int widestGap = 0;
    for (std::size_t i = 1; i < textColumns.size(); ++i)
        widestGap = std::max(widestGap, textColumns[i] - textColumns[i - 1] - 1);
    EXPECT_GE(widestGap, 4) << "the two values are apart";
}

struct NameFitCase {
    const char* name;
    bool stereo;
    bool stackVertical;
    const char* volumeName;
    bool fits;
};

const std::string LongestName(255, 'W');

const NameFitCase NameFits[] = {
    {"StackedShort", true, true, "PCM", true},
    {"StackedUsual", false, true, "Master Playback Volume", true},
    {"StackedLong", true, true, "Line 07 (Headphones 1 L) Playback Volume", false},
    {"StackedLongest", false, true, LongestName.c_str(), false},
    {"ColumnShort", false, false, "PCM", true},
    {"ColumnUsual", true, false, "Master Playback Volume", true},
    {"ColumnLong", true, false, "Line 07 (Headphones 1 L) Playback Volume", false},
    {"ColumnLongMono", false, false, "Line 07 (Headphones 1 L) Playback Volume", false},
    {"ColumnLongest", true, false, LongestName.c_str(), false},
};

void PrintTo(const NameFitCase& c, std::ostream* out)
{
    *out << c.name;
}

class StripNameFit : public StripName, public ::testing::WithParamInterface<NameFitCase> {};

// The pixels a name changes, against the same strip without one.
QRect ChangedArea(const QImage& without, const QImage& with)
{
    QRect changed;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    return changed;
}

// A name stays in its own box inside the strip, clear of the sliders, the
// values and the buttons; one too long for it ends in an ellipsis, and the
// strip's tooltip gives all of it.
TEST_P(StripNameFit, NameStaysInItsBox)
{
    const NameFitCase& c = GetParam();
    TVantorControl strip(nullptr, c.stereo, c.stackVertical, Fill);
    const QImage without = Grab(strip);
    strip.SetVolumeName(c.volumeName);
    const QRect box = strip.NameBox();
    ASSERT_TRUE(strip.rect().contains(box)) << "box " << box.x() << "," << box.y() << " " << box.width() << "x"
                                            << box.height();
    // A column's name reads up beside its left slider's groove, as ever.
    const auto boxOf = [](const auto* part) { return part ? part->geometry() : QRect(); };
    const std::pair<const char*, QRect> parts[] = {{"LabelLeft", boxOf(strip.LabelLeft())},
                                                   {"LabelRight", boxOf(strip.LabelRight())},
                                                   {"ActiveEb", boxOf(strip.ActiveEb())},
                                                   {"LockedEb", boxOf(strip.LockedEb())}};
    for (const auto& [name, part] : parts)
        EXPECT_FALSE(part.intersects(box)) << name;

    const QRect changed = ChangedArea(without, Grab(strip));
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(box.contains(changed)) << "drawn " << changed.x() << "," << changed.y() << " " << changed.width()
                                       << "x" << changed.height();
    // Drawn from where the name starts: the start of the box, not the end.
    const int startGap = c.stackVertical ? changed.left() - box.left() : box.bottom() - changed.bottom();
    EXPECT_LE(startGap, 3);

    const QString whole = QString::fromLatin1(c.volumeName);
    const QString shown = strip.ShownName();
    EXPECT_EQ(shown == whole, c.fits) << shown.toStdString();
    if (!c.fits) {
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
    }
    EXPECT_LE(QFontMetrics(strip.font()).horizontalAdvance(shown), c.stackVertical ? box.width() : box.height());
    EXPECT_TRUE(strip.toolTip().startsWith(whole + "\n")) << strip.toolTip().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lengths, StripNameFit, ::testing::ValuesIn(NameFits),
                         [](const auto& info) { return std::string(info.param.name); });

struct GrooveCase {
    const char* name;
    bool darkPalette;  // the desktop's: dark grey window and buttons
    uint32_t fill;     // the strip colour
};

void PrintTo(const GrooveCase& c, std::ostream* out)
{
    *out << c.name;
}

int Luma(const QColor& color)
{
    return (299 * color.red() + 587 * color.green() + 114 * color.blue()) / 1000;
}

class SliderGroove : public ::testing::TestWithParam<GrooveCase> {};

// The empty groove of a slider at 0, and its handle, stand out from the
// strip in a light and a dark desktop palette and on dark strip colours:
// somewhere across the groove a pixel differs from the fill by a quarter
// of the scale of grey at least.
TEST_P(SliderGroove, GrooveAndHandleStandOutFromTheStrip)
{
    const GrooveCase& c = GetParam();
    const QPalette before = QApplication::palette();
    if (c.darkPalette) {
        QPalette dark = before;
        for (const auto role : {QPalette::Window, QPalette::Button})
            dark.setColor(role, QColor(0x32, 0x32, 0x32));
        for (const auto role : {QPalette::WindowText, QPalette::ButtonText})
            dark.setColor(role, QColor(0xF0, 0xF0, 0xF0));
        QApplication::setPalette(dark);
    }
    TVantorControl strip(nullptr, true, true, c.fill);
    const QImage image = Grab(strip);
    const QColor fill = image.pixelColor(1, 1);
    QApplication::setPalette(before);

    const QRect slider = strip.TrackBarLeft()->geometry();
    auto contrastAcross = [&](int x) {
        int most = 0;
        for (int y = slider.top(); y <= slider.bottom(); ++y)
            most = std::max(most, std::abs(Luma(image.pixelColor(x, y)) - Luma(fill)));
        return most;
    };
    EXPECT_GE(contrastAcross(slider.center().x()), 64) << "the groove";
    EXPECT_GE(contrastAcross(slider.right() - 20), 64) << "the groove's far end";
    EXPECT_GE(contrastAcross(slider.left() + 6), 64) << "the handle";
}

INSTANTIATE_TEST_SUITE_P(Palettes, SliderGroove,
                         ::testing::Values(GrooveCase{"LightPalette", false, DialogBackgroundColor},
                                           GrooveCase{"DarkPalette", true, DialogBackgroundColor},
                                           GrooveCase{"NavyStrip", false, 0x000080u},
                                           GrooveCase{"BlackStrip", false, 0x000000u},
                                           GrooveCase{"DarkRedStripInADarkPalette", true, 0x600000u}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StripName, EmptyNameDrawsOnlyTheFrame)
{
    TVantorControl strip(nullptr, true, true, Fill);
    strip.SetVolumeName("Master");
    strip.SetVolumeName("");
    EXPECT_EQ(MarkedPixels(Grab(strip), QRect(0, 0, 280, 6)), 0);
}

}  // namespace
