/*
 * Table test of PreferredQtPlatform, which gets the session's values in a struct, so the rows need
 * not touch the real environment. The answer is "xcb" where the session shows signs of Wayland, an
 * X display is there too and the user chose no platform; the other rows expect an empty string.
 */
#include "platform/WindowSystem.h"

#include <gtest/gtest.h>

TEST(PreferredQtPlatform, X11WhereAWaylandSessionAlsoOffersItAndTheUserChoseNothing)
{
    struct Case {
        const char* what;
        // In order: the user's choice, the Wayland display, the session type, the X display; null
        // is an unset variable.
        SessionEnvironment session;
        const char* expected;
    };
    const Case cases[] = {
        {"Wayland with XWayland", {nullptr, "wayland-0", "wayland", ":0"}, "xcb"},
        {"WAYLAND_DISPLAY alone tells Wayland", {nullptr, "wayland-0", nullptr, ":1"}, "xcb"},
        {"the session type alone tells Wayland", {nullptr, nullptr, "wayland", ":0"}, "xcb"},
        {"an empty choice is no choice", {"", "wayland-0", "wayland", ":0"}, "xcb"},
        {"the user's choice stands", {"wayland", "wayland-0", "wayland", ":0"}, ""},
        {"the user's offscreen stands", {"offscreen", "wayland-0", nullptr, ":0"}, ""},
        {"Wayland without XWayland", {nullptr, "wayland-0", "wayland", nullptr}, ""},
        {"an empty DISPLAY is no XWayland", {nullptr, "wayland-0", "wayland", ""}, ""},
        {"an X11 session", {nullptr, nullptr, "x11", ":0"}, ""},
        {"a bare X server", {nullptr, nullptr, nullptr, ":99"}, ""},
        {"a text console", {nullptr, nullptr, "tty", nullptr}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreferredQtPlatform(c.session), c.expected) << c.what;
}
