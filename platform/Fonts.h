#pragma once
// Fonts: the screen's font list and the user profile's system fonts.

#include <QFont>

#include <optional>
#include <string>

// The profile string stored under application/key; the desktop's menu font
// answers "PM_SystemFonts"/"Menus" as "<point size>.<face>".
std::string QueryProfileString(const std::string& application, const std::string& key,
                               const std::string& fallback);

// The first font of the screen's font list whose face name is exactly face.
std::optional<QFont> FindScreenFont(const std::string& face, int pointSize);

// The design font, "WarpSans Bold" 9, where the screen has it.
std::optional<QFont> DesignFont();

// The menu-font rule of the strips and the notice: the profile's menu font,
// or "WarpSans Bold" 9 when the profile holds none.
std::optional<QFont> MenuFont();

// The same rule for a given profile value "<point size>.<face>"; a value
// that is not of that form counts as no value.
std::optional<QFont> FontFromProfileString(const std::string& value);

// font, or a smaller one of the same face, in which text is at most width
// pixels wide: steps of half a point (or a pixel) down to the smallest
// that can be read, where it stops.
QFont FontToFit(QFont font, const QString& text, int width);
