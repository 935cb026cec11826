#include "ui/VantorCtrlUnit.h"

#include "base/Text.h"
#include "platform/Colors.h"
#include "platform/FocusRing.h"
#include "platform/Fonts.h"
#include "platform/Geometry.h"
#include "ui/LinkButton.h"
#include "ui/SliderAccess.h"
#include "ui/StripLook.h"
#include "ui/ToggleButton.h"

#include <QAccessible>
#include <QApplication>
#include <QAccessibleWidget>
#include <QColorDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStringList>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t Black = 0x000000u;
constexpr uint32_t White = 0xFFFFFFu;
constexpr uint32_t DownGreen = 0x00FF00u;

constexpr int SliderLength = 200;
constexpr int SliderThickness = 24;
constexpr int LabelWidth = 28;
constexpr int LabelHeight = 16;
// The name's baseline: 12 pixels below a stacked strip's top, 12 right of
// a column's left edge.
constexpr int NameBaseline = 12;
// Room kept between the name's end and the frame's corner or the values.
constexpr int NameGap = 4;
// Looked up when shown: the translation is installed after start-up code ran.
QString ColorHint()
{
    return TVantorControl::tr("Double-click to choose the strip colour, or drop a colour here");
}

// Sizes of one orientation: strips stacked one above the other are wide,
// low bars; strips side by side are tall, narrow columns.
struct StripGeometry {
    QSize strip;
    QSize slider;
    QSize button;
};

StripGeometry GeometryOf(bool stereo, bool stackVertical)
{
    const int across = stereo ? 72 : 48;
    if (stackVertical)
        return {{280, across}, {SliderLength, SliderThickness}, {32, 20}};
    return {{across, 280}, {SliderThickness, SliderLength}, {28, 20}};
}

int Luma(const QColor& color)
{
    return (299 * color.red() + 587 * color.green() + 114 * color.blue()) / 1000;
}

bool IsDark(const QColor& fill)
{
    return Luma(fill) < 128;
}

// fill moved part of the way to white.
QColor Whitened(const QColor& fill, double share)
{
    auto channel = [share](int value) { return static_cast<int>(value + (255 - value) * share); };
    return QColor(channel(fill.red()), channel(fill.green()), channel(fill.blue()));
}

// Fusion draws a slider's groove and handle in shades of the button colour,
// outlined in the window colour darkened. On a dark strip (a dark desktop
// palette, or a dark colour the user chose) the groove of a slider at 0
// would all but vanish into the strip: there the slider takes lighter
// shades of the strip's own colour.
void ColorTrackBar(QSlider* trackBar, const QColor& fill)
{
    if (!IsDark(fill))
        return;
    QPalette palette = trackBar->palette();
    palette.setColor(QPalette::Button, Whitened(fill, 0.25));
    palette.setColor(QPalette::Window, Whitened(fill, 0.6));
    trackBar->setPalette(palette);
}

// The palette of `base` with its fill and text roles coloured; a disabled
// widget keeps the theme's greyed text. One palette for each set of
// colours serves every widget that shows them: it sets every role, so that
// a widget given it keeps a reference to it, where a palette that leaves
// roles open is completed into a copy of the widget's own.
const QPalette& ColoredPalette(const QPalette& base, QPalette::ColorRole fillRole, QPalette::ColorRole textRole,
                               const QColor& fill)
{
    struct Made {
        QPalette base;
        QPalette::ColorRole fillRole;
        QRgb fill;
        QPalette colored;
    };
    // The strips' colour and green on the desktop's palette, and a few more
    // for a user who tries many colours.
    static std::vector<Made> made;
    for (const Made& m : made)
        if (m.fillRole == fillRole && m.fill == fill.rgba() && m.base == base)
            return m.colored;
    QPalette colored = base;
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            colored.setBrush(g, r, base.brush(g, r));
        }
    colored.setColor(fillRole, fill);
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        colored.setColor(group, textRole, TextColorOn(fill));
    return made.insert(made.end(), {base, fillRole, fill.rgba(), colored})->colored;
}

void SetColors(QWidget* widget, QPalette::ColorRole fillRole, QPalette::ColorRole textRole, const QColor& fill)
{
    const QWidget* parent = widget->parentWidget();
    const QPalette base = parent ? parent->palette() : QApplication::palette(widget);
    widget->setPalette(ColoredPalette(base, fillRole, textRole, fill));
}

// A toggle button shows its down state as "On" in green, its up state as
// "Off" in the strip colour. A button that shows its state already is left
// alone: a caption or colour set anew costs a relayout and a repaint.
void ShowToggleState(QToolButton* button, uint32_t stripColor)
{
    const bool down = button->isChecked();
    //: The channel switch's caption, on a button 28 pixels wide.
    const QString on = TVantorControl::tr("On");
    //: The channel switch's caption, on a button 28 pixels wide.
    const QString off = TVantorControl::tr("Off");
    const QString caption = down ? on : off;
    if (button->text() == caption)
        return;
    button->setText(caption);
    SetColors(button, QPalette::Button, QPalette::ButtonText, ToQColor(down ? DownGreen : stripColor));
}

// Screen readers see a strip as a group named after its channel, so that
// its sliders and buttons are known to belong to that channel.
QAccessibleInterface* StripAccessible(const QString&, QObject* object)
{
    if (auto* strip = qobject_cast<TVantorControl*>(object))
        return new QAccessibleWidget(strip, QAccessible::Grouping);
    if (auto* slider = qobject_cast<QSlider*>(object); slider && qobject_cast<TVantorControl*>(slider->parent()))
        return new SliderAccess(slider);
    return nullptr;
}

void InstallStripAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(&StripAccessible);
        return true;
    }();
    (void)installed;
}

// A strip gets its focus ring when one of its controls first takes the
// focus: one watch of the focus serves every strip, where a ring made with
// each strip would be a widget and a watch more per strip.
void InstallFocusRings()
{
    static QPointer<QCoreApplication> watched;
    if (!qApp || watched == qApp)
        return;
    watched = qApp;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        auto* strip = now ? qobject_cast<TVantorControl*>(now->parentWidget()) : nullptr;
        if (strip && !strip->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly))
            (new FocusRing(strip))->Follow(now);  // owned by the strip
    });
}

template <typename Handler>
void Raise(const Handler& handler, auto&&... arguments)
{
    // A copy, so a handler that rebinds the event does not destroy the
    // function that is running.
    if (Handler copy = handler)
        copy(arguments...);
}

}  // namespace

TVantorControl::TVantorControl(QWidget* owner, bool stereo, bool stackVertical, uint32_t color)
    : QWidget(owner),
      stereo_(stereo),
      stackVertical_(stackVertical),
      tbOrientation_(stackVertical ? 0 : 1),
      color_(color)
{
    setFixedSize(SizeFor(stereo, stackVertical));
    SetColors(this, QPalette::Window, QPalette::WindowText, ToQColor(color_));
    const auto font = stackVertical ? MenuFont() : FindScreenFont("Helvetica Bold", 8);
    if (font)
        setFont(*font);
    setAcceptDrops(true);
    setToolTip(ColorHint());
    InstallStripAccessible();
    InstallFocusRings();

    CreateLeftChannel();
    if (stereo)
        CreateRightChannel();
}

TVantorControl::~TVantorControl() = default;

QSize TVantorControl::SizeFor(bool stereo, bool stackVertical)
{
    return GeometryOf(stereo, stackVertical).strip;
}

// Places are (Left, Bottom) inside the strip.
void TVantorControl::CreateLeftChannel()
{
    const int w = width();
    const int h = height();
    QPoint place(8, h - 18 - SliderThickness);
    if (!stackVertical_)
        place = {stereo_ ? w / 2 - SliderThickness + 2 : (w - SliderThickness) / 2 + 5, 12};
    trackBarLeft_ = CreateTrackBar("TrackBarLeft", place, &TVantorControl::TrackBarLeftOnChange);
    labelLeft_ = CreateValueLabel(trackBarLeft_, stereo_ ? Qt::AlignLeft : Qt::AlignHCenter);
    ShowValue(labelLeft_, ValueCaption(trackBarLeft_->value()));
    activeEb_ = CreateToggleButton(new ToggleButton(this), "ActiveEb", QT_TR_NOOP("Switch the channel on or off"),
                                   ButtonPlace(trackBarLeft_, -5), &TVantorControl::ActiveEbOnClick);
}

void TVantorControl::CreateRightChannel()
{
    QPoint place(8, Bottom(trackBarLeft_) - SliderThickness);
    if (!stackVertical_)
        place = {width() / 2 + 2, 12};
    trackBarRight_ = CreateTrackBar("TrackBarRight", place, &TVantorControl::TrackBarRightOnChange);
    labelRight_ = CreateValueLabel(trackBarRight_, Qt::AlignRight);
    ShowValue(labelRight_, ValueCaption(trackBarRight_->value()));
    lockedEb_ = CreateToggleButton(new LinkButton(this), "LockedEb", QT_TR_NOOP("Move both sliders together"),
                                   ButtonPlace(trackBarRight_, 0), &TVantorControl::LockedEbOnClick);
}

// A button sits beside its slider's label, or above it in a column, moved
// by columnShift to the side there.
QPoint TVantorControl::ButtonPlace(const QSlider* trackBar, int columnShift) const
{
    const int left = Left(trackBar);
    const int bottom = Bottom(trackBar);
    if (stackVertical_)
        return {left + SliderLength + LabelWidth + 4, bottom + 4};
    return {left + columnShift, bottom + SliderLength + LabelHeight + 16};
}

QSlider* TVantorControl::CreateTrackBar(const char* name, QPoint place, void (TVantorControl::*onChange)(int))
{
    auto* trackBar = new QSlider(tbOrientation_ == 0 ? Qt::Horizontal : Qt::Vertical, this);
    trackBar->setObjectName(QString::fromLatin1(name));
    trackBar->resize(GeometryOf(stereo_, stackVertical_).slider);
    ColorTrackBar(trackBar, ToQColor(color_));
    PlaceLeftBottom(trackBar, place.x(), place.y());
    connect(trackBar, &QSlider::valueChanged, this, onChange);
    return trackBar;
}

// Side by side the two labels' boxes overlap; their texts keep apart
// towards their own slider's side, each within its half of the strip: a
// wide one ("-13.5" in dB) is drawn smaller rather than run into the other.
ValueText TVantorControl::CreateValueLabel(const QSlider* trackBar, Qt::Alignment sideBySide) const
{
    const int left = Left(trackBar);
    const int bottom = Bottom(trackBar);
    const QPoint place = stackVertical_ ? QPoint(left + SliderLength + 2, bottom + 4)
                                        : QPoint(left - 4, bottom + SliderLength + 6);
    const QRect box(place.x(), height() - place.y() - LabelHeight, LabelWidth, LabelHeight);
    int room = LabelWidth;
    if (!stackVertical_ && stereo_)
        room = std::min(room, (sideBySide & Qt::AlignLeft) ? width() / 2 - box.left() : box.right() + 1 - width() / 2);
    return ValueText(box, stackVertical_ ? Qt::AlignCenter : (sideBySide | Qt::AlignVCenter), room);
}

// A value is as wide as three or four digits of the strip's font. A wider
// number (-10239 of a range that goes below 0) is drawn smaller rather
// than cut off.
void TVantorControl::ShowValue(std::optional<ValueText>& label, const QString& text)
{
    if (label->Show(text, font()))
        update(label->geometry());
}

QToolButton* TVantorControl::CreateToggleButton(QToolButton* button, const char* name, const char* hint,
                                                QPoint place, void (TVantorControl::*onClick)())
{
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setToolTip(tr(hint));
    // A fixed size: a new caption then asks no relayout of the strip, which
    // has none; each ask would be an event queued and compared with every
    // other one queued, for every strip of the build.
    button->setFixedSize(GeometryOf(stereo_, stackVertical_).button);
    PlaceLeftBottom(button, place.x(), place.y());
    ShowToggleState(button, color_);
    // clicked, not toggled: a down state set by the program raises nothing.
    connect(button, &QToolButton::clicked, this, onClick);
    return button;
}

bool TVantorControl::Master() const { return master_; }
void TVantorControl::SetMaster(bool master) { master_ = master; }
int32_t TVantorControl::VolId() const { return volId_; }
void TVantorControl::SetVolId(int32_t id) { volId_ = id; }
int32_t TVantorControl::SwId() const { return swId_; }
void TVantorControl::SetSwId(int32_t id) { swId_ = id; }
int32_t TVantorControl::Idx() const { return idx_; }
void TVantorControl::SetIdx(int32_t idx) { idx_ = idx; }
bool TVantorControl::Stereo() const { return stereo_; }
bool TVantorControl::HasSwitch() const { return hasSwitch_; }
void TVantorControl::SetHasSwitch(bool hasSwitch) { hasSwitch_ = hasSwitch; }
bool TVantorControl::VolReadOnly() const { return volReadOnly_; }

void TVantorControl::SetVolReadOnly(bool readOnly)
{
    volReadOnly_ = readOnly;
    for (QSlider* trackBar : {trackBarLeft_, trackBarRight_}) {
        if (!trackBar)
            continue;
        trackBar->setEnabled(!readOnly);
        ShowSliderHint(trackBar);
    }
    if (stereo_) {
        lockedEb_->setEnabled(!readOnly);
        lockedEb_->setChecked(lockedEb_->isChecked() && !readOnly);
        ShowLockedState();
    }
}

// The value in dB where the card gives a scale, and whether the hardware
// sets the volume.
void TVantorControl::ShowSliderHint(QSlider* trackBar)
{
    if (!trackBar)
        return;
    QStringList lines;
    if (const std::string db = dbScale_.TextOf(trackBar->value()); !db.empty())
        lines << QString::fromStdString(db);
    if (volReadOnly_)
        lines << tr("Set by the card's hardware");
    trackBar->setToolTip(lines.join(QLatin1Char('\n')));
}

bool TVantorControl::Capture() const { return capture_; }

void TVantorControl::SetCapture(bool capture)
{
    capture_ = capture;
    update();
}

void TVantorControl::SetDbScale(DbScale scale)
{
    dbScale_ = std::move(scale);
    ShowSliderHint(trackBarLeft_);
    ShowSliderHint(trackBarRight_);
    ShowValues();
}

void TVantorControl::SetDbLabels(bool dbLabels)
{
    dbLabels_ = dbLabels;
    ShowValues();
}

// The card's own value where it gives no dB scale.
QString TVantorControl::ValueCaption(int position) const
{
    if (dbLabels_) {
        if (const std::string db = dbScale_.LabelOf(position); !db.empty())
            return QString::fromStdString(db);
    }
    return QString::number(position);
}

void TVantorControl::ShowValues()
{
    ShowValue(labelLeft_, ValueCaption(trackBarLeft_->value()));
    if (stereo_)
        ShowValue(labelRight_, ValueCaption(trackBarRight_->value()));
}

bool TVantorControl::SwReadOnly() const { return swReadOnly_; }
void TVantorControl::SetSwReadOnly(bool readOnly) { swReadOnly_ = readOnly; }
bool TVantorControl::StackVertical() const { return stackVertical_; }
int32_t TVantorControl::TbOrientation() const { return tbOrientation_; }
void TVantorControl::SetTbOrientation(int32_t orientation) { tbOrientation_ = orientation; }
bool TVantorControl::Active() const { return activeEb_->isChecked(); }

void TVantorControl::SetActive(bool active)
{
    // The read-back writes Active on every pass for a channel without a
    // switch; when nothing changes, the buttons are left as they are.
    const bool locked = active && !volReadOnly_ && LeftPos() == RightPos();
    if (activeEb_->isChecked() == active && stripActiveFlag_ == active && (!stereo_ || lockedEb_->isChecked() == locked))
        return;
    activeEb_->setChecked(active);
    ShowActiveState();
    if (stereo_) {
        lockedEb_->setChecked(stripActiveFlag_ && !volReadOnly_ && LeftPos() == RightPos());
        ShowLockedState();
    }
}

bool TVantorControl::Locked() const { return stereo_ && lockedEb_->isChecked(); }
void TVantorControl::SetOnSwChange(SwChangeEvent event) { onSwChange_ = std::move(event); }
void TVantorControl::SetOnVolChange(VolChangeEvent event) { onVolChange_ = std::move(event); }
void TVantorControl::SetOnPresParamChanged(PresParamEvent event) { onPresParamChanged_ = std::move(event); }
int32_t TVantorControl::LeftMax() const { return trackBarLeft_->maximum(); }
void TVantorControl::SetLeftMax(int32_t value) { trackBarLeft_->setMaximum(value); }
int32_t TVantorControl::LeftMin() const { return trackBarLeft_->minimum(); }
void TVantorControl::SetLeftMin(int32_t value) { trackBarLeft_->setMinimum(value); }
int32_t TVantorControl::RightMax() const { return stereo_ ? trackBarRight_->maximum() : 0; }

void TVantorControl::SetRightMax(int32_t value)
{
    if (stereo_)
        trackBarRight_->setMaximum(value);
}

int32_t TVantorControl::RightMin() const { return stereo_ ? trackBarRight_->minimum() : 0; }

void TVantorControl::SetRightMin(int32_t value)
{
    if (stereo_)
        trackBarRight_->setMinimum(value);
}

int32_t TVantorControl::LeftPos() const { return trackBarLeft_->value(); }
void TVantorControl::SetLeftPos(int32_t position) { trackBarLeft_->setValue(position); }
int32_t TVantorControl::RightPos() const { return stereo_ ? trackBarRight_->value() : 0; }

void TVantorControl::SetRightPos(int32_t position)
{
    if (stereo_)
        trackBarRight_->setValue(position);
}

void TVantorControl::ShowCardValue(int32_t channel, int32_t value)
{
    QSlider* trackBar = channel == 0 ? trackBarLeft_ : trackBarRight_;
    if (!trackBar)
        return;
    showingCardValue_ = true;
    trackBar->setValue(value);
    showingCardValue_ = false;
}

bool TVantorControl::ActiveEbEnabled() const { return activeEb_->isEnabledTo(this); }
void TVantorControl::SetActiveEbEnabled(bool enabled) { activeEb_->setEnabled(enabled); }
std::string TVantorControl::VolumeName() const { return volumeName_; }

void TVantorControl::SetVolumeName(const std::string& name)
{
    volumeName_ = CutText(name);
    const QString shown = QString::fromStdString(volumeName_);
    // The name drawn may end in an ellipsis; the tooltip has all of it.
    setToolTip(shown.isEmpty() ? ColorHint() : shown + QLatin1Char('\n') + ColorHint());
    setAccessibleName(shown);
    //: What a screen reader says of a strip's slider or button; %1 is the card's channel name.
    trackBarLeft_->setAccessibleName(stereo_ ? tr("%1 left").arg(shown) : shown);
    activeEb_->setAccessibleName(tr("%1 switch").arg(shown));
    if (stereo_) {
        trackBarRight_->setAccessibleName(tr("%1 right").arg(shown));
        lockedEb_->setAccessibleName(tr("%1 link").arg(shown));
    }
    update();
}

uint32_t TVantorControl::Color() const { return color_; }

void TVantorControl::SetColor(uint32_t color)
{
    color_ = color;
    update();
}

void TVantorControl::ApplyUserColor(uint32_t color)
{
    SetColor(color);
    // Last statement: the handler may arrange for this strip to be destroyed.
    Raise(onPresParamChanged_, this);
}

QSlider* TVantorControl::TrackBarLeft() const { return trackBarLeft_; }
QSlider* TVantorControl::TrackBarRight() const { return trackBarRight_; }
const ValueText* TVantorControl::LabelLeft() const { return labelLeft_ ? &*labelLeft_ : nullptr; }
const ValueText* TVantorControl::LabelRight() const { return labelRight_ ? &*labelRight_ : nullptr; }
QToolButton* TVantorControl::ActiveEb() const { return activeEb_; }
QToolButton* TVantorControl::LockedEb() const { return lockedEb_; }

void TVantorControl::TrackBarLeftOnChange(int position)
{
    ShowValue(labelLeft_, ValueCaption(position));
    ShowSliderHint(trackBarLeft_);
    // A linked right slider follows first; its handler runs completely
    // inside this one and raises its own event before ours.
    if (showingCardValue_)
        return;
    if (Locked())
        SetRightPos(position);
    RaiseVolChange(trackBarLeft_->value(), 0);
}

void TVantorControl::TrackBarRightOnChange(int position)
{
    ShowValue(labelRight_, ValueCaption(position));
    ShowSliderHint(trackBarRight_);
    if (showingCardValue_)
        return;
    if (Locked())
        SetLeftPos(position);
    RaiseVolChange(trackBarRight_->value(), 1);
}

void TVantorControl::ActiveEbOnClick()
{
    ShowActiveState();
    const bool state = activeEb_->isChecked();
    RaiseSwChange(state, 0);
    if (stereo_)
        RaiseSwChange(state, 1);
}

void TVantorControl::LockedEbOnClick()
{
    ShowLockedState();
}

void TVantorControl::ShowActiveState()
{
    ShowToggleState(activeEb_, color_);
    stripActiveFlag_ = activeEb_->isChecked();
}

void TVantorControl::ShowLockedState()
{
    ShowToggleState(lockedEb_, color_);
}

// The card's own value of a read-only volume is shown, never sent back.
void TVantorControl::RaiseVolChange(int32_t value, int32_t channel)
{
    if (volReadOnly_)
        return;
    Raise(onVolChange_, this, volId_, idx_, value, channel);
}

void TVantorControl::RaiseSwChange(bool state, int32_t channel)
{
    Raise(onSwChange_, this, swId_, idx_, state, channel);
}

// The colour chooser: a double-click on the strip's frame or name (the
// pop-up gesture belongs to the main window). The dialog belongs to the
// window, not to the strip, because choosing a colour rebuilds the strips.
void TVantorControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    ChooseColor();
}

void TVantorControl::ChooseColor()
{
    auto* dialog = new QColorDialog(ToQColor(color_), window());
    dialog->setObjectName(QStringLiteral("StripColorDialog"));
    dialog->setWindowTitle(tr("Strip colour"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QColorDialog::colorSelected, this, &TVantorControl::ColorChosen);
    dialog->open();
}

void TVantorControl::ColorChosen(const QColor& color)
{
    ApplyUserColor(FromQColor(color));
}

void TVantorControl::dragEnterEvent(QDragEnterEvent* event) { AcceptColorDrag(event); }
void TVantorControl::dragMoveEvent(QDragMoveEvent* event) { AcceptColorDrag(event); }

void TVantorControl::dropEvent(QDropEvent* event)
{
    if (const std::optional<uint32_t> color = TakeDroppedColor(event))
        ApplyUserColor(*color);
}

void TVantorControl::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), ToQColor(color_));
    DrawEtchedFrame(painter);
    DrawVolumeName(painter);
    DrawCaptureMark(painter);
    for (const auto* label : {LabelLeft(), LabelRight()})
        if (label && label->geometry().intersects(event->rect()))
            label->Paint(painter, *this);
}

// A red dot in the upper right-hand corner, as recorders mark recording.
void TVantorControl::DrawCaptureMark(QPainter& painter) const
{
    if (!capture_)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x80, 0, 0));
    painter.setBrush(QColor(0xD0, 0x20, 0x20));
    painter.drawEllipse(QRect(width() - 15, 5, 9, 9));
    painter.restore();
}

// x, y measured from the strip's lower-left pixel, as Qt's pixel point.
QPoint TVantorControl::FromBottomLeft(int x, int y) const
{
    return {x, height() - 1 - y};
}

// Two nested rectangles, each drawn from its lower-left corner: up the left
// edge and along the top in the first colour, down the right edge and back
// along the bottom in the second, so the frame looks cut into the panel.
void TVantorControl::DrawEtchedFrame(QPainter& painter) const
{
    const int w = width();
    const int h = height();
    const QRect outer = stackVertical_ ? QRect(QPoint(3, 3), QPoint(w - 3, h - 7))
                                       : QRect(QPoint(6, 3), QPoint(w - 3, h - 3));
    const auto drawRectangle = [&](const QRect& corners, uint32_t first, uint32_t second) {
        const QPoint lowerLeft = FromBottomLeft(corners.left(), corners.top());
        const QPoint upperLeft = FromBottomLeft(corners.left(), corners.bottom());
        const QPoint upperRight = FromBottomLeft(corners.right(), corners.bottom());
        const QPoint lowerRight = FromBottomLeft(corners.right(), corners.top());
        painter.setPen(ToQColor(first));
        painter.drawLine(lowerLeft, upperLeft);
        painter.drawLine(upperLeft, upperRight);
        painter.setPen(ToQColor(second));
        painter.drawLine(upperRight, lowerRight);
        painter.drawLine(lowerRight, lowerLeft);
    };
    painter.save();
    drawRectangle(outer, Black, White);
    drawRectangle(outer.adjusted(1, 1, -1, -1), White, Black);
    painter.restore();
}

// Stacked strips carry the name in the top edge of the frame, from a tenth
// of the width to short of the frame's right corner; columns carry it
// reading upwards along the left edge, from a tenth of the height to short
// of the value labels, which stand across that edge.
QRect TVantorControl::NameBox() const
{
    const QFontMetrics metrics(font());
    if (stackVertical_) {
        const int right = width() - 3 - NameGap;
        return QRect(QPoint(width() / 10, NameBaseline - metrics.ascent()),
                     QPoint(right, NameBaseline + metrics.descent()));
    }
    const int start = height() - height() / 10;
    const int end = labelLeft_->geometry().bottom() + 1 + NameGap;
    return QRect(QPoint(NameBaseline - metrics.ascent(), end), QPoint(NameBaseline + metrics.descent(), start));
}

// The name as drawn: whole, or cut to the box with an ellipsis.
QString TVantorControl::ShownName() const
{
    const QRect box = NameBox();
    const int length = stackVertical_ ? box.width() : box.height();
    return QFontMetrics(font()).elidedText(QString::fromStdString(volumeName_), Qt::ElideRight, length);
}

void TVantorControl::DrawVolumeName(QPainter& painter) const
{
    if (volumeName_.empty())
        return;
    painter.save();
    painter.setFont(font());
    painter.setPen(TextColorOn(ToQColor(color_)));
    painter.setBackground(ToQColor(color_));
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QRect box = NameBox();
    painter.setClipRect(box);
    // Qt places a baseline from the top, between two pixel rows.
    if (stackVertical_) {
        painter.drawText(box.left(), NameBaseline, ShownName());
    } else {
        painter.translate(NameBaseline, box.bottom());
        painter.rotate(-90);
        painter.drawText(0, 0, ShownName());
    }
    painter.restore();
}

TVantorWarning::TVantorWarning(QWidget* owner, const DriverFacts& facts, const QString& unavailableCard,
                               const QStringList& hints)
    : QGroupBox(owner)
{
    setTitle(tr("Warning"));
    const int extraLines = (unavailableCard.isEmpty() ? 0 : 1) + static_cast<int>(hints.size());
    SetColor(DialogBackgroundColor);
    if (const auto font = MenuFont())
        setFont(*font);
    const QString counts[] = {tr("Number of controls: %1").arg(facts.controlCount),
                              tr("Using card number: %1").arg(facts.cardNumber),
                              tr("Number of cards found: %1").arg(facts.cardCount),
                              tr("Uniaud32.sys version: %1").arg(QString::fromStdString(VersionText(facts.driverVersion)))};
    // A hint is read whole, and so is each count in a longer language: the
    // notice widens to the longest line.
    int width = 280;
    for (const QString& count : counts)
        width = std::max(width, 48 + fontMetrics().horizontalAdvance(count));
    for (const QString& hint : hints)
        width = std::max(width, 24 + fontMetrics().horizontalAdvance(hint) + 8 + 4);
    resize(width, 84 + 16 * extraLines);
    controlCountLabel_ = CreateLabel(4, counts[0]);
    cardNumberLabel_ = CreateLabel(20, counts[1]);
    cardCountLabel_ = CreateLabel(36, counts[2]);
    versionLabel_ = CreateLabel(52, counts[3]);
    int bottom = 68;
    if (!unavailableCard.isEmpty()) {
        unavailableLabel_ = CreateWideLabel(bottom, tr("Card not available: %1").arg(unavailableCard));
        bottom += 16;
    }
    for (const QString& hint : hints) {
        hintLabels_.push_back(CreateWideLabel(bottom, hint));
        bottom += 16;
    }
}

// A card's name or a hint can be longer than the other labels' texts: such
// a line reaches on to the right-hand frame, and a text that still does not
// fit ends in an ellipsis, the whole text in its tooltip.
QLabel* TVantorWarning::CreateWideLabel(int bottom, const QString& text)
{
    auto* label = new QLabel(this);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->resize(width() - 24 - 8, 16);
    SetLeftBottom(label, 24, bottom);
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, label->width());
    label->setText(shown);
    if (shown != text)
        label->setToolTip(text);
    return label;
}

TVantorWarning::~TVantorWarning() = default;

QLabel* TVantorWarning::CreateLabel(int bottom, const QString& text)
{
    const int labelWidth = width() - 48;
    auto* label = new QLabel(text, this);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->resize(labelWidth, 16);
    SetLeftBottom(label, (width() - labelWidth) / 2, bottom);
    return label;
}

void TVantorWarning::SetColor(uint32_t color)
{
    SetColors(this, QPalette::Window, QPalette::WindowText, ToQColor(color));
    setAutoFillBackground(true);
}

QLabel* TVantorWarning::VersionLabel() const { return versionLabel_; }
QLabel* TVantorWarning::CardCountLabel() const { return cardCountLabel_; }
QLabel* TVantorWarning::CardNumberLabel() const { return cardNumberLabel_; }
QLabel* TVantorWarning::ControlCountLabel() const { return controlCountLabel_; }
QLabel* TVantorWarning::UnavailableLabel() const { return unavailableLabel_; }
