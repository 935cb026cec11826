#pragma once
// A ring drawn over whichever child of a widget has the keyboard focus, so
// that sliders and buttons show the focus clearly whatever the style and
// the palette: two lines, the parent's text colour outside and its window
// colour inside, one of which always stands out from the fill.

#include <QWidget>

class FocusRing : public QWidget {
    Q_OBJECT
public:
    // Follows the focus among the children of parent, for the parent's life.
    explicit FocusRing(QWidget* parent);

    // The child the ring is drawn on; null while no child has the focus.
    QWidget* Target() const;
    // Draws the ring on `now` when it is a child of the parent, else hides
    // it; what the ring does at every change of the focus.
    void Follow(QWidget* now);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* target_ = nullptr;

};
