#include "ui/ToggleButton.h"

#include <QStyleOptionToolButton>

#include <algorithm>
#include <deque>

void ToggleButton::initStyleOption(QStyleOptionToolButton* option) const
{
    QToolButton::initStyleOption(option);
    option->palette = SharedPalette(option->palette);
}

const QPalette& SharedPalette(const QPalette& palette)
{
    // A strip has two colours, green and its own; a user who tries many
    // colours leaves a few more. A deque keeps the references handed out.
    static std::deque<QPalette> shared;
    const auto found = std::find(shared.begin(), shared.end(), palette);
    if (found != shared.end())
        return *found;
    return shared.emplace_back(palette);
}
