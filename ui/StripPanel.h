#pragma once
// The strip panel: the widget the main window scrolls. It holds a strip for
// each channel shown, or the notice in their place; it lays the strips out
// in the order the view options ask, chains them for Tab, and paints them
// all in the one colour the user gave them.

#include "engine/ChannelStrip.h"
#include "engine/VolumeControl.h"
#include "mixer/DriverFacts.h"
#include "ui/LayoutPlan.h"
#include "ui/OtherStripPanel.h"
#include "ui/VantorCtrlUnit.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CardMixer;
class QuestionRoutine;
class QWidget;

// What the user's moves on a strip call.
struct StripHandlers {
    VolChangeEvent onVolChange;
    SwChangeEvent onSwChange;
    PresParamEvent onPresParamChanged;
    // A value set on the strip of a control no channel shows. A colour given
    // to one becomes the panel's colour and raises onPresParamChanged
    // without a sender.
    TOtherStrip::ChangeEvent onOtherChange;
};

// The view options that order and thin out the strips.
struct StripOrder {
    bool sortReversed = false;
    bool stackVertical = true;
    bool hideUnusedCtrls = false;
    bool dbLabels = false;  // and the value labels in dB where the card has a scale
};

class StripPanel {
public:
    // panel is the widget the strips and the notice are made in. While a
    // question is open a strip's handler may be on the stack below it:
    // questions tells, and a strip removed then goes once it has returned.
    StripPanel(QWidget* panel, const QuestionRoutine& questions, StripHandlers handlers);

    QWidget* Widget() const { return panel_; }
    const StripOrder& Order() const { return order_; }
    StripOrder& Order() { return order_; }
    // The strips' and the notice's colour (see platform/Colors.h), for the
    // next build.
    uint32_t Color() const { return color_; }
    void SetColor(uint32_t color) { color_ = color; }

    // A strip for each channel the layout plan shows, the earlier strips
    // and notice gone first; logBuild gets the build's log lines. Returns
    // the content's extent.
    Extent ShowStrips(const VolumeControlList& channels, int32_t card,
                      const std::function<void(const std::string&)>& logBuild);
    // The notice in place of the strips; the card gone is named when there
    // is one, then each hint on a line of its own.
    Extent ShowNotice(const DriverFacts& facts, const std::string& unavailableCard, const QStringList& hints);
    // What the mixer has to show: its channels' strips, or the notice when
    // it has none. log gets the line before a build of strips.
    Extent Show(const CardMixer& mixer, const std::function<void(const std::string&)>& log,
                const std::function<void(const std::string&)>& logBuild);
    // Strips and notice go.
    void Clear();

    const std::vector<TVantorControl*>& Strips() const { return strips_; }
    std::vector<const ChannelStrip*> ShownStrips() const { return {strips_.begin(), strips_.end()}; }
    TVantorWarning* Notice() const { return notice_; }
    // The strips of the controls no channel shows, after the channels'.
    const OtherStripPanel& Others() const { return others_; }
    OtherStripPanel& Others() { return others_; }

private:
    QWidget* panel_;
    const QuestionRoutine& questions_;
    StripHandlers handlers_;
    StripOrder order_;
    uint32_t color_ = DialogBackgroundColor;
    std::vector<TVantorControl*> strips_;
    OtherStripPanel others_;
    TVantorWarning* notice_ = nullptr;

    void RemoveStrips();
    void RemoveNotice();
    void CreateStrip(const VolumeControl& channel, int32_t card, int32_t pass, int32_t offset);
};
