/*
 * Fills the panel with either channel strips or a notice. Show chooses between them; both ways
 * start with Clear, so strips and notice never stand together. For strips, PlanLayout decides
 * which channels are shown and where, CreateStrip makes each one, and the strips of the other
 * controls are built after them, starting from the extent the channels took. Handlers, options and
 * colour are read at build time, so a change to the options or the colour needs a new build to
 * reach the strips already made.
 */
#include "ui/StripPanel.h"


#include "engine/DbScale.h"
#include "engine/ShownValue.h"
#include "base/Text.h"
#include "mixer/CardMixer.h"
#include "platform/Geometry.h"
#include "ui/NoticeHints.h"
#include "ui/QuestionRoutine.h"
#include "ui/TabOrder.h"

#include <QStringList>
#include <QWidget>

namespace {

std::string N(int64_t value)
{
    return std::to_string(value);
}

std::string TrueFalse(bool value)
{
    return value ? "true" : "false";
}

// A removed strip or notice goes before the new ones are made, so that the
// two sets never take memory at once. Under a question box or the pass a
// strip's handler may still be on the stack: there it leaves the screen at
// once and memory once the event loop is back.
void Discard(QWidget* widget, bool handlersBelow)
{
    // Clear runs before each build, so a missing notice is the usual case here.
    if (!widget)
        return;
    if (!handlersBelow) {
        delete widget;
        return;
    }
    widget->hide();
    widget->deleteLater();
}

}  // namespace

StripPanel::StripPanel(QWidget* panel, const QuestionRoutine& questions, StripHandlers handlers)
    : panel_(panel), questions_(questions), handlers_(std::move(handlers))
{
}

Extent StripPanel::Show(const CardMixer& mixer, const std::function<void(const std::string&)>& log,
                        const std::function<void(const std::string&)>& logBuild)
{
    if (mixer.NothingToShow()) {
        // The card's name is passed on only when the card is gone; otherwise the empty text tells
        // ShowNotice that there is no such card to name.
        return ShowNotice(mixer.Facts(), mixer.Presence().Gone() ? mixer.CardShownName() : "", NoticeHints(mixer.Notice()));
    }
    log("");
    QWidget* window = panel_->window();
    // Drawing stays off for the whole window until both sets of strips stand. There must be no
    // return between this and ResumeDrawing; the notice branch leaves before it.
    SuspendDrawing(window);
    Extent content = ShowStrips(mixer.Channels(), mixer.Card(), logBuild);
    if (!mixer.OtherControls().empty()) {
        content = others_.BuildAfter(strips_, content, panel_, mixer.OtherControls(),
                                     {.stackVertical = order_.stackVertical,
                                      .sortReversed = order_.sortReversed,
                                      .hideUnusedCtrls = order_.hideUnusedCtrls,
                                      .dbLabels = order_.dbLabels,
                                      .color = color_},
                                     {.change = handlers_.onOtherChange,
                                      .levelChange = handlers_.onVolChange,
                                      .color = [this](uint32_t color) {
                                          // The colour is stored before the event is raised, so a
                                          // handler that reads Color() or builds anew gets the new
                                          // one.
                                          SetColor(color);
                                          if (PresParamEvent raise = handlers_.onPresParamChanged)
                                              raise(nullptr);
                                      }},
                                     mixer.Card());
    }
    ResumeDrawing(window);
    return content;
}

void StripPanel::Clear()
{
    RemoveStrips();
    RemoveNotice();
}

void StripPanel::RemoveStrips()
{
    const bool handlersBelow = questions_.Busy();
    for (TVantorControl* strip : strips_)
        Discard(strip, handlersBelow);
    // The list forgets the strips at once, even when Discard has put off their deletion, so
    // Strips() never hands out one that is about to go.
    strips_.clear();
    others_.Clear([handlersBelow](QWidget* strip) { Discard(strip, handlersBelow); });
}

void StripPanel::RemoveNotice()
{
    Discard(notice_, questions_.Busy());
    // Without this a second Clear would discard the same notice again.
    notice_ = nullptr;
}

// Strips of an earlier build go too, so that a card that vanished is not
// polled for channels it no longer has.
Extent StripPanel::ShowNotice(const DriverFacts& facts, const std::string& unavailableCard, const QStringList& hints)
{
    Clear();
    notice_ = new TVantorWarning(panel_, facts, QString::fromStdString(unavailableCard), hints);
    notice_->SetColor(color_);
    SetLeftBottom(notice_, 0, 0);
    notice_->show();
    return {notice_->width(), notice_->height()};
}

Extent StripPanel::ShowStrips(const VolumeControlList& channels, int32_t card,
                              const std::function<void(const std::string&)>& logBuild)
{
    Clear();
    logBuild("BuildForm");
    logBuild("---------");
    logBuild("VolumeControls.count: " + N(static_cast<int64_t>(channels.size())));
    // The panel is shrunk to nothing and gets no size back in this method; the extent returned
    // tells the caller how much room the strips need.
    panel_->setGeometry(0, 0, 0, 0);
    auto extentOf = [this](bool stereo) {
        const QSize size = TVantorControl::SizeFor(stereo, order_.stackVertical);
        return Extent{size.width(), size.height()};
    };
    const LayoutPlan plan = PlanLayout(channels, {.sortReversed = order_.sortReversed,
                                                  .stackVertical = order_.stackVertical,
                                                  .hideUnusedCtrls = order_.hideUnusedCtrls,
                                                  .monoStrip = extentOf(false),
                                                  .stereoStrip = extentOf(true)});
    // planned.channel is the place in the channel list, while planned.pass is the number that goes
    // to the log and becomes the strip's Idx. The two are not interchangeable.
    for (const PlannedStrip& planned : plan.strips) {
        const VolumeControl& channel = channels[planned.channel];
        logBuild("i: " + N(planned.pass));
        logBuild("VolumeControl.VolumeId: " + N(channel.VolumeId));
        logBuild("VolumeControl.VolumeName: " + channel.VolumeName);
        logBuild("VolumeControl.SwitchId: " + N(channel.SwitchId));
        logBuild("Enabled 1: " + TrueFalse(planned.switchedOn));
        logBuild("Enabled 2: " + TrueFalse(planned.inUse));
        logBuild("AVolumeControl^.volumeIndex: " + N(channel.volumeIndex));
        if (planned.shown)
            CreateStrip(channel, card, planned.pass, planned.offset);
        else
            logBuild("Skipped AVolumeControl^.VolumeName: " + channel.VolumeName);
        logBuild("");
    }
    // The chain sorts the strips by their position on screen, so it has to wait until each one is
    // made and placed.
    ChainTabOrder(strips_, order_.stackVertical);
    return plan.content;
}

// The order of the calls matters here: handlers and read-only flags come before the values, and
// each side's range before its position, so that a position is set against the channel's own
// limits.
void StripPanel::CreateStrip(const VolumeControl& channel, int32_t card, int32_t pass, int32_t offset)
{
    const bool stereo = channel.Channels == 2;
    auto* strip = new TVantorControl(panel_, stereo, order_.stackVertical, color_);
    strip->SetOnPresParamChanged(handlers_.onPresParamChanged);
    // A value the strip cannot show as stored is not written back by the
    // build: only the user's move writes it.
    const bool writesBack = ShowsAsStored(channel);
    if (writesBack)
        strip->SetOnVolChange(handlers_.onVolChange);
    strip->SetOnSwChange(handlers_.onSwChange);
    strip->SetIdx(pass);
    strip->SetVolId(channel.VolumeId);
    // A channel "PCM" with index 0 keeps its name, and one with index 1 becomes "PCM1" before
    // CutText gets it.
    strip->SetVolumeName(CutText(channel.VolumeName + (channel.volumeIndex != 0 ? N(channel.volumeIndex) : "")));
    strip->SetMaster(channel.IsMaster);
    strip->SetCapture(channel.IsCapture);
    strip->SetDbScale(DbScale::Read(card, channel.VolumeId, channel.VolumeMin, channel.VolumeMax));
    strip->SetDbLabels(order_.dbLabels);
    // Before the positions: a read-only volume's build writes nothing.
    strip->SetVolReadOnly(channel.VolumeReadOnly);
    strip->SetSwReadOnly(channel.SwitchReadOnly);
    if (order_.stackVertical)
        ::SetBottom(strip, offset);
    else
        ::SetLeft(strip, offset);
    strip->SetLeftMin(channel.VolumeMin);
    strip->SetLeftMax(channel.VolumeMax);
    strip->SetLeftPos(channel.VolumeValue[0]);
    if (stereo) {
        strip->SetRightMin(channel.VolumeMin);
        strip->SetRightMax(channel.VolumeMax);
        strip->SetRightPos(channel.VolumeValue[1]);
    }
    // The handler held back above is attached now that the positions are set, so the user's later
    // moves are written.
    if (!writesBack)
        strip->SetOnVolChange(handlers_.onVolChange);
    strip->SetHasSwitch(channel.HasSwitch);
    strip->SetSwId(channel.SwitchId);
    strip->SetActive(channel.SwitchState[0]);
    // The button can be used only where the channel has a switch and that switch can be written.
    strip->SetActiveEbEnabled(channel.HasSwitch && !channel.SwitchReadOnly);
    strip->show();
    strips_.push_back(strip);
}
