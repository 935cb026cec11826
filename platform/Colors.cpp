#include "platform/Colors.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <array>

namespace {

// The desktop colours a stored colour can name: 0x80000000 plus one of
// these indices. The desktop theme supplies the actual colour, so a strip
// in a system colour follows the theme.
struct SystemColor {
    uint32_t index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr SystemColor DialogBackground{0x1A, QPalette::Active, QPalette::Window};
static_assert(SystemColorFlag + DialogBackground.index == DialogBackgroundColor);

constexpr std::array SystemColors{
    SystemColor{0x01, QPalette::Active, QPalette::Dark},             // desktop background
    SystemColor{0x02, QPalette::Active, QPalette::Highlight},        // active title bar
    SystemColor{0x04, QPalette::Active, QPalette::Window},           // menu
    SystemColor{0x05, QPalette::Active, QPalette::Base},             // entry field background
    SystemColor{0x06, QPalette::Active, QPalette::Shadow},           // window frame
    SystemColor{0x07, QPalette::Active, QPalette::WindowText},       // menu text
    SystemColor{0x08, QPalette::Active, QPalette::Text},             // entry field text
    SystemColor{0x09, QPalette::Active, QPalette::HighlightedText},  // title bar text
    SystemColor{0x0D, QPalette::Active, QPalette::Highlight},        // selection
    SystemColor{0x0E, QPalette::Active, QPalette::HighlightedText},  // selected text
    SystemColor{0x0F, QPalette::Active, QPalette::Button},           // button face
    SystemColor{0x10, QPalette::Active, QPalette::Dark},             // button shadow
    SystemColor{0x11, QPalette::Disabled, QPalette::Text},           // disabled text
    SystemColor{0x12, QPalette::Active, QPalette::ButtonText},       // button text
    SystemColor{0x14, QPalette::Active, QPalette::Light},            // button highlight
    SystemColor{0x15, QPalette::Active, QPalette::Shadow},           // dark 3D shadow
    SystemColor{0x16, QPalette::Active, QPalette::Midlight},         // light 3D edge
    SystemColor{0x17, QPalette::Active, QPalette::ToolTipText},      // hint text
    SystemColor{0x18, QPalette::Active, QPalette::ToolTipBase},      // hint background
    DialogBackground,
    SystemColor{0x1B, QPalette::Active, QPalette::WindowText},       // dialog text
};

const SystemColor& FindSystemColor(uint32_t index)
{
    for (const SystemColor& entry : SystemColors) {
        if (entry.index == index)
            return entry;
    }
    return DialogBackground;  // an index the desktop does not know
}

}  // namespace

QColor ToQColor(uint32_t color)
{
    if ((color & SystemColorFlag) == 0)
        return QColor::fromRgb(color & 0x00FFFFFFu);
    const SystemColor& entry = FindSystemColor(color & ~SystemColorFlag);
    return QApplication::palette().color(entry.group, entry.role);
}

uint32_t FromQColor(const QColor& color)
{
    return color.rgb() & 0x00FFFFFFu;
}

void KeepColorsWhenInactive(QWidget& window)
{
    QPalette palette = window.palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        palette.setBrush(QPalette::Inactive, r, palette.brush(QPalette::Active, r));
    }
    window.setPalette(palette);
}
