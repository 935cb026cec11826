#pragma once
// The menu's eight view options: where each one's value lives (the strip
// panel's order, the mixer's channel kinds and mode) and which menu item
// shows it checked.

#include "settings/WindowSettings.h"

class CardMixer;
class StripPanel;
struct MainMenu;

class ViewOptions {
public:
    ViewOptions(StripPanel& strips, CardMixer& mixer, const MainMenu& menu);

    // The options as the settings have them, their items checked so.
    void Take(const MainWindowSettings& settings);
    // Turns the option round and checks its item as it now is: its new value.
    bool Flip(ViewOption option);
    // All but master mode change what the strips show.
    static bool Rebuilds(ViewOption option) { return option != ViewOption::MasterMode; }

private:
    StripPanel& strips_;
    CardMixer& mixer_;
    const MainMenu& menu_;
};
