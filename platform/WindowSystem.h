#pragma once
// The choice of Qt's window system plugin, made before the application
// object exists.

#include <string>

struct SessionEnvironment {
    const char* qtPlatform = nullptr;      // QT_QPA_PLATFORM: the user's own choice
    const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY
    const char* sessionType = nullptr;     // XDG_SESSION_TYPE
    const char* x11Display = nullptr;      // DISPLAY: set where XWayland runs
};

// The program places its own window and may start minimised; a Wayland
// client can do neither. So in a Wayland session that also offers X11 the
// answer is "xcb", Qt's X11 plugin; otherwise, or when the user has chosen a
// plugin, it is empty and Qt decides as usual.
std::string PreferredQtPlatform(const SessionEnvironment& session);

// Applies PreferredQtPlatform to this process's environment.
void PreferX11UnderWayland();

// Whether Qt is bound for X11 (its choice, or none in a session without
// Wayland) and no X server answers: DISPLAY unset, or naming a server that
// is not there. Qt would then end the program with an abort; asking first
// lets it say so in one line.
bool X11DisplayMissing();

// Whether the program's connection to its X server has failed: the server
// died or was killed. False on any other window system.
bool DisplayConnectionLost();
