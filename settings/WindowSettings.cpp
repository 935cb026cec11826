/*
 * Maps window places, extents and view options to sections and keys of the IniFile the caller
 * passes in, so nothing is kept here between calls. Reading gathers the main window's keys into
 * one struct, with a default for each, while a store call writes only the one or two keys it
 * concerns. The option keys are spelled both in OptionKey and in ReadMainWindowSettings: a key
 * changed in one place only would be written but no longer read back.
 */
#include "settings/WindowSettings.h"

#include "base/Text.h"

namespace {

constexpr char MainWindowSection[] = "FORM1";
constexpr char DebugWindowSection[] = "FORM2";
constexpr char OptionsSection[] = "OPTIONS";

const char* OptionKey(ViewOption option)
{
    // With no default case a compiler can warn when a new ViewOption has no key here.
    switch (option) {
    case ViewOption::SortReversed:
        return "SORTREVERSED";
    case ViewOption::HideUnusedCtrls:
        return "HIDEUNUSEDCTRLS";
    case ViewOption::StackVertical:
        return "STACKVERTICAL";
    case ViewOption::MasterMode:
        return "MASTERMODE";
    case ViewOption::AllVolumes:
        return "ALLVOLUMES";
    case ViewOption::Capture:
        return "CAPTURE";
    case ViewOption::OtherControls:
        return "OTHERCONTROLS";
    case ViewOption::DbValues:
        return "DBVALUES";
    }
    return "";
}

}  // namespace

bool OnScreen(ScreenPoint place, ScreenSize screen)
{
    // Both edges count as on the screen: at width 1920 an x of 1920 passes, -1 and 1921 do not.
    return place.x >= 0 && place.x <= screen.width && place.y >= 0 && place.y <= screen.height;
}

MainWindowSettings ReadMainWindowSettings(const IniFile& ini, ScreenPoint centred, ScreenSize screen,
                                          uint32_t defaultBackground)
{
    MainWindowSettings settings;
    settings.place = {ini.ReadInteger(MainWindowSection, "POSX", centred.x),
                      ini.ReadInteger(MainWindowSection, "POSY", centred.y)};
    // One bad coordinate discards both: a stored 5000,100 on a 1920x1080 screen gives the centred
    // place, not 100 with a centred x.
    if (!OnScreen(settings.place, screen))
        settings.place = centred;
    settings.heightAll = ini.ReadInteger(MainWindowSection, "UHEIGHT", -1);
    settings.widthAll = ini.ReadInteger(MainWindowSection, "UWIDTH", -1);
    settings.heightUsed = ini.ReadInteger(MainWindowSection, "HEIGHT", -1);
    settings.widthUsed = ini.ReadInteger(MainWindowSection, "WIDTH", -1);
    settings.sortReversed = ini.ReadBool(OptionsSection, "SORTREVERSED", false);
    settings.hideUnusedCtrls = ini.ReadBool(OptionsSection, "HIDEUNUSEDCTRLS", false);
    // The reader works with signed 32-bit numbers; the casts there and back keep the bits, so a
    // colour above 0x7FFFFFFF survives.
    settings.background = static_cast<uint32_t>(
        ini.ReadInteger(OptionsSection, "BACKGROUND", static_cast<int32_t>(defaultBackground)));
    settings.stackVertical = ini.ReadBool(OptionsSection, "STACKVERTICAL", true);
    settings.masterMode = ini.ReadBool(OptionsSection, "MASTERMODE", true);
    settings.allVolumes = ini.ReadBool(OptionsSection, "ALLVOLUMES", false);
    settings.capture = ini.ReadBool(OptionsSection, "CAPTURE", false);
    settings.otherControls = ini.ReadBool(OptionsSection, "OTHERCONTROLS", false);
    settings.dbValues = ini.ReadBool(OptionsSection, "DBVALUES", false);
    return settings;
}

void StoreMainWindowPlace(IniFile& ini, ScreenPoint place)
{
    ini.WriteInteger(MainWindowSection, "POSX", place.x);
    ini.WriteInteger(MainWindowSection, "POSY", place.y);
}

void StoreMainWindowExtent(IniFile& ini, bool stackVertical, bool hideUnusedCtrls, int32_t extent)
{
    // Stacked vertically with unused controls hidden, the extent goes to HEIGHT; side by side with
    // all shown, to UWIDTH. The other three keys keep their values.
    if (stackVertical)
        ini.WriteInteger(MainWindowSection, hideUnusedCtrls ? "HEIGHT" : "UHEIGHT", extent);
    else
        ini.WriteInteger(MainWindowSection, hideUnusedCtrls ? "WIDTH" : "UWIDTH", extent);
}

void StoreOption(IniFile& ini, ViewOption option, bool value)
{
    ini.WriteBool(OptionsSection, OptionKey(option), value);
}

void StoreBackground(IniFile& ini, uint32_t color)
{
    // The "$" marks the digits as hexadecimal for the reader: 0xFF8000 is stored as "$00FF8000".
    ini.WriteString(OptionsSection, "BACKGROUND", "$" + HexCode(static_cast<int32_t>(color)));
}

ScreenPoint ReadDebugWindowPlace(const IniFile& ini, ScreenPoint fallback)
{
    return {ini.ReadInteger(DebugWindowSection, "POSX", fallback.x),
            ini.ReadInteger(DebugWindowSection, "POSY", fallback.y)};
}

void StoreDebugWindowPlace(IniFile& ini, ScreenPoint place)
{
    ini.WriteInteger(DebugWindowSection, "POSX", place.x);
    ini.WriteInteger(DebugWindowSection, "POSY", place.y);
}
