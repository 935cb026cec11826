// The windows' and options' keys: what is read, what falls back, and the
// exact keys every store writes.

#include "TempDir.h"

#include "settings/WindowSettings.h"

#include <ostream>
#include <string>

namespace {

using WindowSettingsTest = TempDirTest;

// Width and height double as the largest coordinates still on the screen.
constexpr ScreenSize Screen{1280, 1024};
constexpr ScreenPoint Centred{400, 300};
// The top bit is set, so the value does not fit a signed 32-bit integer and has to be handled as
// unsigned throughout.
constexpr uint32_t DefaultColor = 0x8000001Au;

struct PlaceCase {
    ScreenPoint place;
    bool onScreen;
};

// Builds a test name, in which a minus sign is not allowed: {-1, 10} becomes "AtMinus1x10".
std::string PlaceName(const PlaceCase& c)
{
    auto coordinate = [](int32_t v) { return v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v); };
    return "At" + coordinate(c.place.x) + "x" + coordinate(c.place.y);
}

void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << "(" << c.place.x << ", " << c.place.y << ")" << (c.onScreen ? " on screen" : " off screen");
}

class OnScreenTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(OnScreenTest, BothCoordinatesWithinTheScreenEdgesIncluded)
{
    EXPECT_EQ(OnScreen(GetParam().place, Screen), GetParam().onScreen);
}

// The off-screen cases break one limit at a time, by one: 1280 is still on the screen, 1281 is
// not. Each of the four edges is thus checked by itself.
INSTANTIATE_TEST_SUITE_P(WindowSettings, OnScreenTest,
                         ::testing::Values(PlaceCase{{0, 0}, true}, PlaceCase{{1280, 1024}, true},
                                           PlaceCase{{-1, 10}, false}, PlaceCase{{10, -1}, false},
                                           PlaceCase{{1281, 10}, false}, PlaceCase{{10, 1025}, false}),
                         [](const auto& info) { return PlaceName(info.param); });

TEST_F(WindowSettingsTest, MissingFileGivesTheDefaults)
{
    // Nothing has been written, so every value below is a fallback. The place and the colour are
    // the caller's, and -1 marks an extent that was never stored.
    const IniFile ini(PathOf());
    const MainWindowSettings settings = ReadMainWindowSettings(ini, Centred, Screen, DefaultColor);
    EXPECT_EQ(settings.place, Centred);
    EXPECT_EQ(settings.heightAll, -1);
    EXPECT_EQ(settings.widthAll, -1);
    EXPECT_EQ(settings.heightUsed, -1);
    EXPECT_EQ(settings.widthUsed, -1);
    EXPECT_FALSE(settings.sortReversed);
    EXPECT_FALSE(settings.hideUnusedCtrls);
    EXPECT_EQ(settings.background, DefaultColor);
    // These two are on by default, unlike the other options, so a missing key must not be read as
    // False.
    EXPECT_TRUE(settings.stackVertical);
    EXPECT_TRUE(settings.masterMode);
    EXPECT_FALSE(settings.allVolumes);
    EXPECT_FALSE(settings.capture);
}

TEST_F(WindowSettingsTest, StoredValuesAreReadUnderTheirKeys)
{
    // Every value differs from its default and the four extents differ from each other, so a key
    // that is ignored or mixed up with another shows. The U keys fill the "All" fields, the plain
    // ones the "Used" fields. "true" in lower case counts as well, and the colour is hexadecimal
    // after a "$".
    WriteBytes("[FORM1]\nPOSX=12\nPOSY=34\nUHEIGHT=200\nUWIDTH=300\nHEIGHT=150\nWIDTH=250\n"
               "[OPTIONS]\nSORTREVERSED=True\nHIDEUNUSEDCTRLS=True\nBACKGROUND=$00FF8000\n"
               "STACKVERTICAL=False\nMASTERMODE=False\nALLVOLUMES=True\nCAPTURE=true\n");
    const IniFile ini(PathOf());
    const MainWindowSettings settings = ReadMainWindowSettings(ini, Centred, Screen, DefaultColor);
    EXPECT_EQ(settings.place, (ScreenPoint{12, 34}));
    EXPECT_EQ(settings.heightAll, 200);
    EXPECT_EQ(settings.widthAll, 300);
    EXPECT_EQ(settings.heightUsed, 150);
    EXPECT_EQ(settings.widthUsed, 250);
    EXPECT_TRUE(settings.sortReversed);
    EXPECT_TRUE(settings.hideUnusedCtrls);
    EXPECT_EQ(settings.background, 0x00FF8000u);
    EXPECT_FALSE(settings.stackVertical);
    EXPECT_FALSE(settings.masterMode);
    EXPECT_TRUE(settings.allVolumes);
    EXPECT_TRUE(settings.capture);
}

TEST_F(WindowSettingsTest, PlaceOffTheScreenOrAColourThatIsNoNumberFallsBack)
{
    // 12 alone would fit, but 5000 is beyond the height of 1024.
    WriteBytes("[FORM1]\nPOSX=12\nPOSY=5000\n[OPTIONS]\nBACKGROUND=blue\n");
    const IniFile ini(PathOf());
    const MainWindowSettings settings = ReadMainWindowSettings(ini, Centred, Screen, DefaultColor);
    // Both coordinates go together: a half-kept place would be neither.
    EXPECT_EQ(settings.place, Centred);
    EXPECT_EQ(settings.background, DefaultColor);
}

TEST_F(WindowSettingsTest, StoresWriteTheirOwnKeysOnly)
{
    IniFile ini(PathOf());
    StoreMainWindowPlace(ini, {7, 8});
    // The first flag picks height or width, the second the plain key or the U key: true, false
    // gives UHEIGHT and false, true gives WIDTH. The numbers 101 to 104 tell in the expected text
    // which call wrote which key.
    StoreMainWindowExtent(ini, true, false, 101);
    StoreMainWindowExtent(ini, true, true, 102);
    StoreMainWindowExtent(ini, false, false, 103);
    StoreMainWindowExtent(ini, false, true, 104);
    StoreOption(ini, ViewOption::SortReversed, true);
    StoreOption(ini, ViewOption::HideUnusedCtrls, false);
    StoreOption(ini, ViewOption::StackVertical, true);
    StoreOption(ini, ViewOption::MasterMode, false);
    StoreOption(ini, ViewOption::AllVolumes, true);
    StoreOption(ini, ViewOption::Capture, false);
    StoreBackground(ini, 0x8000001Au);
    StoreDebugWindowPlace(ini, {-5, 9});
    // Compared in memory, without a file. Sections and keys stand in the order they were first
    // stored, so moving a call above changes the expected text.
    EXPECT_EQ(ini.Serialize(),
              "[FORM1]\nPOSX=7\nPOSY=8\nUHEIGHT=101\nHEIGHT=102\nUWIDTH=103\nWIDTH=104\n\n"
              "[OPTIONS]\nSORTREVERSED=True\nHIDEUNUSEDCTRLS=False\nSTACKVERTICAL=True\nMASTERMODE=False\n"
              "ALLVOLUMES=True\nCAPTURE=False\nBACKGROUND=$8000001A\n\n"
              "[FORM2]\nPOSX=-5\nPOSY=9\n\n");
}

TEST_F(WindowSettingsTest, DebugWindowPlaceIsUsedAsStoredOnTheScreenOrNot)
{
    // The main window would refuse this place. ReadDebugWindowPlace gets no screen size, so it has
    // nothing to check against and its fallback serves only when nothing is stored.
    WriteBytes("[FORM2]\nPOSX=-40\nPOSY=9000\n");
    const IniFile stored(PathOf());
    EXPECT_EQ(ReadDebugWindowPlace(stored, Centred), (ScreenPoint{-40, 9000}));
    // This file is never written, which leaves only the fallback.
    const IniFile missing(PathOf("other.ini"));
    EXPECT_EQ(ReadDebugWindowPlace(missing, Centred), Centred);
}

}  // namespace
