#pragma once
// The strip's "On"/"Off" buttons. Qt's styles render a button once per
// palette and keep the picture in QPixmapCache under the palette's cache
// key; every setPalette makes a new key, so a button whose colour follows
// the card would fill the cache with copies, 10 MB of them, a few kB per
// toggle. The button paints with one shared palette per set of colours.

#include <QPalette>
#include <QToolButton>

class ToggleButton : public QToolButton {
public:
    explicit ToggleButton(QWidget* parent) : QToolButton(parent) {}

protected:
    void initStyleOption(QStyleOptionToolButton* option) const override;
};

// A copy of the one palette with the colours of `palette`: the same cache
// key for every button, every toggle and every rebuild. The copy has the
// colour group of `palette` (active, inactive, disabled), which is not a
// colour and does not touch the key.
QPalette SharedPalette(const QPalette& palette);
