/*
 * Draws a small mixing desk with QPainter calls in a fixed 95 x 100 coordinate space.
 * PaintProductPicture lays down the desk body first, then the knob, track and cap of each entry in
 * the fader table, and the meter last, so later shapes cover earlier ones. Each drawing helper
 * saves and restores the painter, so pens and brushes do not leak between them. DrawProductPicture
 * runs the same painting on a pixmap of the picture's own size.
 */
#include "diag/ProductPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

constexpr int PictureWidth = 95;
constexpr int PictureHeight = 100;

constexpr int TrackTop = 30;
constexpr int TrackBottom = 88;
constexpr int MeterSegments = 10;
constexpr int MeterLit = 7;

// Positions are in picture units with y growing downwards, so a smaller capY is a higher fader: 40
// stands above 66. The cap reaches 5 units either side of capY, which has to stay within TrackTop
// and TrackBottom.
struct Fader {
    int x;          // centre of the track
    int capY;       // centre of the cap
    QColor accent;  // the cap's marker line and the knob above it
};

const std::array Faders{
    Fader{17, 48, QColor(0xF2, 0x8C, 0x28)},
    Fader{39, 66, QColor(0x2B, 0xB5, 0xB0)},
    Fader{61, 40, QColor(0x9C, 0xD0, 0x3A)},
};

void DrawDesk(QPainter& painter)
{
    painter.save();
    QLinearGradient body(0, 0, 0, PictureHeight);
    body.setColorAt(0, QColor(0x3A, 0x44, 0x52));
    body.setColorAt(1, QColor(0x1A, 0x1F, 0x26));
    painter.setPen(QPen(QColor(0x0C, 0x0F, 0x13), 1.5));
    painter.setBrush(body);
    // The inset of 1.5 leaves room for the outline, half of whose 1.5 width falls outside the
    // rectangle.
    painter.drawRoundedRect(QRectF(1.5, 1.5, PictureWidth - 3, PictureHeight - 3), 9, 9);
    // A lighter rim along the top edge, as on a brushed metal panel.
    painter.setPen(QPen(QColor(255, 255, 255, 50), 1));
    painter.drawLine(QPointF(10, 3.5), QPointF(PictureWidth - 10, 3.5));
    painter.restore();
}

void DrawKnob(QPainter& painter, const Fader& fader)
{
    painter.save();
    const QPointF centre(fader.x, 16);
    // The gradient's centre lies up and left of the knob's, which puts the highlight there.
    QRadialGradient cap(centre - QPointF(2, 2), 8);
    cap.setColorAt(0, QColor(0xE8, 0xEA, 0xEE));
    cap.setColorAt(1, QColor(0x6C, 0x72, 0x7C));
    painter.setPen(QPen(QColor(0x10, 0x12, 0x16), 1));
    painter.setBrush(cap);
    painter.drawEllipse(centre, 6.5, 6.5);
    painter.setPen(QPen(fader.accent, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre, centre + QPointF(3.5, -3.5));
    painter.restore();
}

void DrawTrack(QPainter& painter, const Fader& fader)
{
    painter.save();
    painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
    // Ticks fall at 34, 43, 52, 61, 70 and 79; the next, 88, would pass the limit of 84.
    for (int y = TrackTop + 4; y <= TrackBottom - 4; y += 9) {
        painter.drawLine(QPointF(fader.x - 9, y + 0.5), QPointF(fader.x - 6, y + 0.5));
        painter.drawLine(QPointF(fader.x + 6, y + 0.5), QPointF(fader.x + 9, y + 0.5));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x05, 0x06, 0x08));
    painter.drawRoundedRect(QRectF(fader.x - 2, TrackTop, 4, TrackBottom - TrackTop), 2, 2);
    painter.restore();
}

void DrawCap(QPainter& painter, const Fader& fader)
{
    painter.save();
    const QRectF cap(fader.x - 8, fader.capY - 5, 16, 10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawRoundedRect(cap.translated(1, 2), 2, 2);
    QLinearGradient face(cap.topLeft(), cap.bottomLeft());
    face.setColorAt(0, QColor(0xF4, 0xF5, 0xF7));
    face.setColorAt(0.5, QColor(0xB8, 0xBD, 0xC5));
    face.setColorAt(1, QColor(0x7A, 0x80, 0x8A));
    painter.setPen(QPen(QColor(0x22, 0x25, 0x2A), 1));
    painter.setBrush(face);
    painter.drawRoundedRect(cap, 2, 2);
    painter.setPen(QPen(fader.accent, 2));
    painter.drawLine(QPointF(cap.left() + 2, fader.capY), QPointF(cap.right() - 2, fader.capY));
    painter.restore();
}

// Segments count from the bottom: 0 to 5 are green, 6 and 7 yellow, 8 and 9 red.
QColor SegmentColor(int segment)
{
    if (segment >= 8)
        return QColor(0xE8, 0x3B, 0x2E);
    if (segment >= 6)
        return QColor(0xF2, 0xC9, 0x2C);
    return QColor(0x3C, 0xD0, 0x5A);
}

void DrawMeter(QPainter& painter)
{
    painter.save();
    constexpr qreal left = 78;
    constexpr qreal width = 9;
    constexpr qreal height = 4;
    constexpr qreal pitch = 5.8;
    painter.setPen(Qt::NoPen);
    for (int segment = 0; segment < MeterSegments; ++segment) {
        QColor colour = SegmentColor(segment);
        // With MeterLit at 7, segment 6 is the highest lit one; 7 to 9 keep their hue but are
        // dimmed.
        if (segment >= MeterLit)
            colour = colour.darker(330);
        painter.setBrush(colour);
        // Segment 0 starts at 88 - 4 = 84 and segment 9 at 84 - 52.2 = 31.8, just below TrackTop.
        const qreal top = TrackBottom - height - segment * pitch;
        painter.drawRoundedRect(QRectF(left, top, width, height), 1, 1);
    }
    painter.restore();
}

}  // namespace

QSize ProductPictureSize()
{
    return {PictureWidth, PictureHeight};
}

void PaintProductPicture(QPainter& painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    DrawDesk(painter);
    for (const Fader& fader : Faders) {
        DrawKnob(painter, fader);
        DrawTrack(painter, fader);
        DrawCap(painter, fader);
    }
    DrawMeter(painter);
    painter.restore();
}

QPixmap DrawProductPicture()
{
    QPixmap picture(ProductPictureSize());
    // A new pixmap's contents are undefined, and the desk's rounded corners leave some pixels
    // unpainted.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    PaintProductPicture(painter);
    return picture;
}
