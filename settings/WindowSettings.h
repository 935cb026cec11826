#pragma once
// The windows' and options' keys of the settings file, every read and write
// of them: FORM1 (the main window's place and extents), FORM2 (the debug
// window's place) and OPTIONS (view and mode options, the strip colour).

#include "settings/IniFile.h"

#include <cstdint>

struct ScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

struct ScreenSize {
    int32_t width = 0;
    int32_t height = 0;
};

// A window's place is kept only while it is on the screen: both
// coordinates between 0 and the screen's width and height.
bool OnScreen(ScreenPoint place, ScreenSize screen);

// The main window's keys; an extent of -1 means none is stored. "All"
// extents belong to the view of all controls, "used" ones to the view with
// unused controls hidden.
struct MainWindowSettings {
    ScreenPoint place;  // x from the screen's left edge, y its top
    int32_t heightAll = -1;
    int32_t widthAll = -1;
    int32_t heightUsed = -1;
    int32_t widthUsed = -1;
    bool sortReversed = false;
    bool hideUnusedCtrls = false;
    uint32_t background = 0;
    bool stackVertical = true;
    bool masterMode = true;
    bool allVolumes = false;  // volumes without Playback in their names are channels too
    bool capture = false;     // capture volumes are channels too
    bool otherControls = false;  // the controls no channel shows get strips of their own
    bool dbValues = false;       // value labels in dB where the card gives a scale
};

// A stored place off the screen gives the centred one; a colour that is not
// a number (decimal, or hexadecimal after a "$") gives defaultBackground.
MainWindowSettings ReadMainWindowSettings(const IniFile& ini, ScreenPoint centred, ScreenSize screen,
                                          uint32_t defaultBackground);
void StoreMainWindowPlace(IniFile& ini, ScreenPoint place);
// The extent along the stacking direction, under the key of the current view.
void StoreMainWindowExtent(IniFile& ini, bool stackVertical, bool hideUnusedCtrls, int32_t extent);

enum class ViewOption { SortReversed, HideUnusedCtrls, StackVertical, MasterMode, AllVolumes, Capture,
                        OtherControls, DbValues };
void StoreOption(IniFile& ini, ViewOption option, bool value);
void StoreBackground(IniFile& ini, uint32_t color);

// The debug window's place: x from the screen's left edge, y from its
// bottom edge to the window's lower edge; used as stored, on the screen or not.
ScreenPoint ReadDebugWindowPlace(const IniFile& ini, ScreenPoint fallback);
void StoreDebugWindowPlace(IniFile& ini, ScreenPoint place);
