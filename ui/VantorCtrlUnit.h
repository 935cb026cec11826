#pragma once
// TVantorControl, the channel strip, and TVantorWarning, the notice shown in
// place of the strips when there is nothing to show.

#include "engine/ChannelStrip.h"

#include <QGroupBox>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QSlider;
class QToolButton;
class TVantorControl;

using VolChangeEvent = std::function<void(TVantorControl* sender, int32_t volId, int32_t idx, int32_t value, int32_t channel)>;
using SwChangeEvent = std::function<void(TVantorControl* sender, int32_t swId, int32_t idx, bool state, int32_t channel)>;
using PresParamEvent = std::function<void(TVantorControl* sender)>;

class TVantorControl : public QWidget, public ChannelStrip {
    Q_OBJECT
public:
    TVantorControl(QWidget* owner, bool stereo, bool stackVertical);
    ~TVantorControl() override;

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
    bool StackVertical() const;
    int32_t TbOrientation() const;
    void SetTbOrientation(int32_t orientation);
    bool Active() const override;
    void SetActive(bool active) override;
    bool Locked() const;
    void SetOnSwChange(SwChangeEvent event);
    void SetOnVolChange(VolChangeEvent event);
    void SetOnPresParamChanged(PresParamEvent event);
    int32_t LeftMax() const;
    void SetLeftMax(int32_t value);
    int32_t LeftMin() const;
    void SetLeftMin(int32_t value);
    int32_t RightMax() const;
    void SetRightMax(int32_t value);
    int32_t RightMin() const;
    void SetRightMin(int32_t value);
    int32_t LeftPos() const override;
    void SetLeftPos(int32_t position) override;
    int32_t RightPos() const override;
    void SetRightPos(int32_t position) override;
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

    // The child controls, for tests and screenshots.
    QSlider* TrackBarLeft() const;
    QSlider* TrackBarRight() const;  // null on a mono strip
    QLabel* LabelLeft() const;
    QLabel* LabelRight() const;
    QToolButton* ActiveEb() const;
    QToolButton* LockedEb() const;

    // (implementation details are the strip's own)
};

class TVantorWarning : public QGroupBox {
    Q_OBJECT
public:
    explicit TVantorWarning(QWidget* owner);
    ~TVantorWarning() override;

    void SetColor(uint32_t color);

    QLabel* VersionLabel() const;
    QLabel* CardCountLabel() const;
    QLabel* CardNumberLabel() const;
    QLabel* ControlCountLabel() const;
};
