#include "platform/WindowSystem.h"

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
