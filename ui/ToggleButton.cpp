#include "ui/ToggleButton.h"

#include <QStyleOptionToolButton>

#include <algorithm>
#include <vector>

void ToggleButton::initStyleOption(QStyleOptionToolButton* option) const
{
    QToolButton::initStyleOption(option);
    option->palette = SharedPalette(option->palette);
}

QPalette SharedPalette(const QPalette& palette)
{
    // A strip has two colours, green and its own; a user who tries many
    // colours leaves a few more.
    static std::vector<QPalette> shared;
    auto found = std::find(shared.begin(), shared.end(), palette);
    if (found == shared.end())
        found = shared.insert(shared.end(), palette);
    QPalette copy = *found;
    copy.setCurrentColorGroup(palette.currentColorGroup());
    return copy;
}
