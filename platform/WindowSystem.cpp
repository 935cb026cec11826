/*
 * Steers Qt to a window system through environment variables and asks xcb whether an X server
 * answers. The choice has to be in the environment before QGuiApplication is constructed, because
 * Qt reads QT_QPA_PLATFORM then; the check for a lost connection needs that object and answers
 * false without it.
 */
#include "platform/WindowSystem.h"

#include <QGuiApplication>

#include <dlfcn.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace {

bool IsSet(const char* value)
{
    return value && *value;
}

}  // namespace

std::string PreferredQtPlatform(const SessionEnvironment& session)
{
    if (IsSet(session.qtPlatform) || !IsSet(session.x11Display))
        return {};
    // Either sign is enough: DISPLAY ":0" with the session type "wayland" gives "xcb" even when
    // WAYLAND_DISPLAY is unset.
    const bool wayland =
        IsSet(session.waylandDisplay) || (session.sessionType && std::string_view(session.sessionType) == "wayland");
    return wayland ? "xcb" : "";
}

void PreferX11UnderWayland()
{
    const std::string platform = PreferredQtPlatform({std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"),
                                                      std::getenv("XDG_SESSION_TYPE"), std::getenv("DISPLAY")});
    if (!platform.empty())
        setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

// libxcb is there whenever Qt's X11 plugin is: it is looked up in the
// process, not linked, so the program needs no X library of its own.
bool DisplayConnectionLost()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    using ConnectionHasError = int (*)(xcb_connection_t*);
    static const auto hasError = reinterpret_cast<ConnectionHasError>(dlsym(RTLD_DEFAULT, "xcb_connection_has_error"));
    return hasError && hasError(x11->connection()) != 0;
}

bool X11DisplayMissing()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // A plugin list counts by its first entry: "xcb;wayland" goes on to the probe, "wayland;xcb"
    // does not.
    if (IsSet(platform) ? !std::string_view(platform).starts_with("xcb") : IsSet(std::getenv("WAYLAND_DISPLAY")))
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool missing = xcb_connection_has_error(connection) != 0;
    // xcb_connect returns an object even on failure, which has to be released too.
    xcb_disconnect(connection);
    return missing;
}
