#pragma once
// TVantorControl, the channel strip, and TVantorWarning, the notice shown in
// place of the strips when there is nothing to show.

#include "engine/ChannelStrip.h"
#include "engine/DbScale.h"
#include "mixer/DriverFacts.h"
#include "platform/Colors.h"
#include "ui/ValueText.h"

#include <QGroupBox>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QColor;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QLabel;
class QMouseEvent;
class QPainter;
class QPaintEvent;
class QSlider;
class QToolButton;
class TVantorControl;

using VolChangeEvent = std::function<void(TVantorControl* sender, int32_t volId, int32_t idx, int32_t value, int32_t channel)>;
using SwChangeEvent = std::function<void(TVantorControl* sender, int32_t swId, int32_t idx, bool state, int32_t channel)>;
using PresParamEvent = std::function<void(TVantorControl* sender)>;

class TVantorControl : public QWidget, public ChannelStrip {
    Q_OBJECT
public:
    // color: the strip colour it is drawn in (see platform/Colors.h).
    TVantorControl(QWidget* owner, bool stereo, bool stackVertical, uint32_t color = DialogBackgroundColor);
    ~TVantorControl() override;

    // The fixed size of a strip, known before one is made.
    static QSize SizeFor(bool stereo, bool stackVertical);

    bool Master() const;
    void SetMaster(bool master);
    int32_t VolId() const override;
    void SetVolId(int32_t id);
    int32_t SwId() const override;
    void SetSwId(int32_t id);
    int32_t Idx() const;
    void SetIdx(int32_t idx);
    bool Stereo() const override;
    bool HasSwitch() const override;
    void SetHasSwitch(bool hasSwitch);
    // A volume the card's hardware sets: the sliders show it but cannot be
    // moved, are never linked, and their moves are not raised as
    // OnVolChange, so nothing writes it.
    bool VolReadOnly() const override;
    void SetVolReadOnly(bool readOnly);
    // A switch the hardware sets; the read-back follows it in either mode.
    bool SwReadOnly() const override;
    void SetSwReadOnly(bool readOnly);
    // A capture channel's strip carries a red recording mark.
    bool Capture() const;
    void SetCapture(bool capture);
    // The volume's dB scale: each slider's tooltip gives its value in dB.
    void SetDbScale(DbScale scale);
    // The value labels show the value in dB where the scale is known.
    void SetDbLabels(bool dbLabels);
    bool StackVertical() const;
    int32_t TbOrientation() const;
    void SetTbOrientation(int32_t orientation);
    bool Active() const override;
    void SetActive(bool active) override;
    bool Locked() const;
    void SetOnSwChange(SwChangeEvent event);
    void SetOnVolChange(VolChangeEvent event);
    void SetOnPresParamChanged(PresParamEvent event);
    int32_t LeftMax() const override;
    void SetLeftMax(int32_t value);
    int32_t LeftMin() const override;
    void SetLeftMin(int32_t value);
    int32_t RightMax() const;
    void SetRightMax(int32_t value);
    int32_t RightMin() const;
    void SetRightMin(int32_t value);
    int32_t LeftPos() const override;
    void SetLeftPos(int32_t position) override;
    int32_t RightPos() const override;
    void SetRightPos(int32_t position) override;
    void ShowCardValue(int32_t channel, int32_t value) override;
    bool ActiveEbEnabled() const;
    void SetActiveEbEnabled(bool enabled);
    std::string VolumeName() const;
    void SetVolumeName(const std::string& name);

    // The strip's colour in the program's encoding (see platform/Colors.h).
    uint32_t Color() const;
    void SetColor(uint32_t color);
    // Gives the strip a colour as the user does (dropped or chosen), which
    // raises OnPresParamChanged.
    void ApplyUserColor(uint32_t color);

    // Where the name is drawn, in the strip's own (Qt) coordinates, and the
    // name as it fits there.
    QRect NameBox() const;
    QString ShownName() const;

    // The child controls, for tests and screenshots.
    QSlider* TrackBarLeft() const;
    QSlider* TrackBarRight() const;  // null on a mono strip
    // The values the strip paints beside its sliders; null for a slider it lacks.
    const ValueText* LabelLeft() const;
    const ValueText* LabelRight() const;
    QToolButton* ActiveEb() const;
    QToolButton* LockedEb() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool stereo_;
    bool stackVertical_;
    int32_t tbOrientation_;
    std::string volumeName_;
    bool hasSwitch_ = false;
    bool volReadOnly_ = false;
    bool showingCardValue_ = false;  // the slider moves without an event
    bool swReadOnly_ = false;
    int32_t volId_ = 0;
    int32_t swId_ = 0;
    int32_t idx_ = 0;
    bool stripActiveFlag_ = false;
    bool master_ = false;
    bool capture_ = false;
    DbScale dbScale_;
    bool dbLabels_ = false;
    uint32_t color_;
    VolChangeEvent onVolChange_;
    SwChangeEvent onSwChange_;
    PresParamEvent onPresParamChanged_;

    QSlider* trackBarLeft_ = nullptr;
    QSlider* trackBarRight_ = nullptr;
    std::optional<ValueText> labelLeft_;
    std::optional<ValueText> labelRight_;
    QToolButton* activeEb_ = nullptr;
    QToolButton* lockedEb_ = nullptr;

    void CreateLeftChannel();
    void CreateRightChannel();
    QPoint ButtonPlace(const QSlider* trackBar, int columnShift) const;
    QSlider* CreateTrackBar(const char* name, QPoint place, void (TVantorControl::*onChange)(int));
    ValueText CreateValueLabel(const QSlider* trackBar, Qt::Alignment sideBySide) const;
    void ShowValue(std::optional<ValueText>& label, const QString& text);
    QToolButton* CreateToggleButton(QToolButton* button, const char* name, const char* hint, QPoint place,
                                    void (TVantorControl::*onClick)());
    void TrackBarLeftOnChange(int position);
    void TrackBarRightOnChange(int position);
    void ActiveEbOnClick();
    void LockedEbOnClick();
    void ShowActiveState();
    void ShowLockedState();
    void RaiseVolChange(int32_t value, int32_t channel);
    void RaiseSwChange(bool state, int32_t channel);
    void ChooseColor();
    void ColorChosen(const QColor& color);
    void DrawEtchedFrame(QPainter& painter) const;
    void DrawVolumeName(QPainter& painter) const;
    void DrawCaptureMark(QPainter& painter) const;
    void ShowSliderHint(QSlider* trackBar);
    QString ValueCaption(int position) const;
    void ShowValues();
    QPoint FromBottomLeft(int x, int y) const;
};

class TVantorWarning : public QGroupBox {
    Q_OBJECT
public:
    // With the name of a card that is gone, the notice says so on a line
    // of its own above the others; each hint (what a view option would
    // show) takes a line above those. The driver's facts are shown as they
    // are when the notice is made.
    TVantorWarning(QWidget* owner, const DriverFacts& facts, const QString& unavailableCard = QString(),
                   const QStringList& hints = QStringList());
    ~TVantorWarning() override;

    void SetColor(uint32_t color);

    QLabel* VersionLabel() const;
    QLabel* CardCountLabel() const;
    QLabel* CardNumberLabel() const;
    QLabel* ControlCountLabel() const;
    QLabel* UnavailableLabel() const;  // null while the card is there
    const std::vector<QLabel*>& HintLabels() const { return hintLabels_; }

private:
    QLabel* controlCountLabel_ = nullptr;
    QLabel* cardNumberLabel_ = nullptr;
    QLabel* cardCountLabel_ = nullptr;
    QLabel* versionLabel_ = nullptr;
    QLabel* unavailableLabel_ = nullptr;
    std::vector<QLabel*> hintLabels_;

    QLabel* CreateLabel(int bottom, const QString& text);
    QLabel* CreateWideLabel(int bottom, const QString& text);
};
