/*
 * Makes a strip for each control it is given that the options do not hide, and lays these strips
 * out beside the channel strips. BuildAfter is the full path: it builds the strips, moves the
 * channels if the new ones go first, places them and chains the Tab order. strips_ holds every
 * strip in build order, while others_ and levels_ hold the same pointers split by type for
 * Refresh. Place relies on the options that Build stored, so Build has to run first.
 */
#include "ui/OtherStripPanel.h"

#include "engine/DbScale.h"
#include "engine/ReadBack.h"
#include "platform/Geometry.h"
#include "ui/ChoiceStrip.h"
#include "ui/LampStrip.h"
#include "ui/SwitchStrip.h"
#include "ui/TabOrder.h"

#include <QSlider>
#include <QStringListModel>
#include <QToolButton>

#include <algorithm>

// Returns the room the strips need: sizes add up along the stacking direction and the largest
// counts across it. Stacked lamp strips of one and two values, 48 and 72 high, give 280 by 120.
// Nothing is positioned or shown yet.
Extent OtherStripPanel::Build(QWidget* panel, const OtherControlList& controls, const Options& options,
                              const Handlers& handlers, int32_t card)
{
    options_ = options;
    Extent extent;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // Reversed, three controls are taken as 2, 1, 0.
        const OtherControl& control = controls[options.sortReversed ? controls.size() - 1 - i : i];
        // A control left out here gets no strip at all, so it adds no room and Refresh does not
        // reach it.
        if (options.hideUnusedCtrls && !OtherInUse(control))
            continue;
        QWidget* strip = MakeStrip(panel, control, handlers, card);
        strips_.push_back(strip);
        if (options.stackVertical) {
            extent.height += strip->height();
            extent.width = std::max(extent.width, strip->width());
        } else {
            extent.width += strip->width();
            extent.height = std::max(extent.height, strip->height());
        }
    }
    return extent;
}

QWidget* OtherStripPanel::MakeStrip(QWidget* panel, const OtherControl& control, const Handlers& handlers,
                                    int32_t card)
{
    if (control.kind == OtherKind::Level)
        return MakeLevel(panel, control, handlers, card);
    TOtherStrip* strip = nullptr;
    if (control.kind == OtherKind::Choice) {
        // A reference to the map's own slot, so filling it below stores the model for later
        // strips. Controls with equal item lists share one model, and Clear leaves the map as it
        // is.
        QAbstractItemModel*& items = itemModels_[control.items];
        if (!items)
            items = ItemModel(control.items, panel);
        strip = new TChoiceStrip(panel, control, options_.stackVertical, options_.color, items);
    }
    else if (control.kind == OtherKind::Switch)
        strip = new TSwitchStrip(panel, control, options_.stackVertical, options_.color);
    else
        strip = new TLampStrip(panel, control, options_.stackVertical, options_.color);
    strip->SetOnChange(handlers.change);
    strip->SetOnColorChosen(handlers.color);
    others_.push_back(strip);
    return strip;
}

// A channel strip without a switch: it is always on, so the read-back reads
// its volumes on every pass.
TVantorControl* OtherStripPanel::MakeLevel(QWidget* panel, const OtherControl& control, const Handlers& handlers,
                                           int32_t card)
{
    // Only exactly two values make a stereo strip. The first value is read in either case, so a
    // level must come with at least one.
    const bool stereo = control.values.size() == 2;
    auto* strip = new TVantorControl(panel, stereo, options_.stackVertical, options_.color);
    strip->SetOnVolChange(handlers.levelChange);
    // The strip reports itself as sender while the colour handler wants a plain colour. The
    // handler is captured by copy, so it does not depend on the caller's Handlers staying alive.
    strip->SetOnPresParamChanged([color = handlers.color](TVantorControl* sender) {
        if (color)
            color(sender->Color());
    });
    strip->SetVolId(control.id);
    strip->SetVolumeName(ShownNameOf(control));
    strip->SetDbScale(DbScale::Read(card, control.id, control.min, control.max));
    strip->SetDbLabels(options_.dbLabels);
    // Before the positions: a read-only level's build writes nothing.
    strip->SetVolReadOnly(control.readOnly);
    strip->SetLeftMin(control.min);
    strip->SetLeftMax(control.max);
    strip->SetLeftPos(control.values[0]);
    if (stereo) {
        strip->SetRightMin(control.min);
        strip->SetRightMax(control.max);
        strip->SetRightPos(control.values[1]);
    }
    strip->SetActive(true);
    strip->SetActiveEbEnabled(false);
    strip->ActiveEb()->hide();
    levels_.push_back(strip);
    return strip;
}

void OtherStripPanel::Place(int32_t offset, int32_t extent)
{
    // Stacked, the strip at the top has the highest Bottom.
    int32_t at = options_.stackVertical ? offset + extent : offset;
    for (QWidget* strip : strips_) {
        if (options_.stackVertical) {
            // With offset 0 and extent 120, strips 48 and 72 high get Bottom 72 and 0: the first
            // one built ends up on top.
            at -= strip->height();
            ::SetBottom(strip, at);
        } else {
            ::SetLeft(strip, at);
            at += strip->width();
        }
        // Qt keeps a child hidden if it is added to a parent that is already visible, until show()
        // is called.
        strip->show();
    }
}

Extent OtherStripPanel::BuildAfter(const std::vector<TVantorControl*>& channels, Extent content, QWidget* panel,
                                   const OtherControlList& controls, const Options& options, const Handlers& handlers,
                                   int32_t card)
{
    // Built first because the channels' shift and the new strips' offset both depend on the size
    // this returns.
    const Extent others = Build(panel, controls, options, handlers, card);
    const bool stacked = options.stackVertical;
    const int32_t added = stacked ? others.height : others.width;
    const bool before = BeforeChannels(options);
    for (TVantorControl* strip : channels) {
        if (before && stacked)
            ::SetBottom(strip, ::Bottom(strip) + added);
        else if (before)
            ::SetLeft(strip, ::Left(strip) + added);
    }
    // With stacked channels 300 high and 120 added, the new strips start at 0 under channels
    // raised by 120, or else at 300 above channels left in place.
    Place(before ? 0 : (stacked ? content.height : content.width), added);
    if (stacked)
        content = {std::max(content.width, others.width), content.height + added};
    else
        content = {content.width + added, std::max(content.height, others.height)};
    // Channels are listed first even where the other strips were placed before them.
    std::vector<StripStops> stops;
    for (TVantorControl* strip : channels)
        stops.emplace_back(strip, StopsOf(*strip));
    for (QWidget* strip : strips_)
        stops.emplace_back(strip, TabStopsOf(strip));
    ChainTabStops(std::move(stops), stacked);
    return content;
}

// Reads back only the strips that reads names; the rest keep what they show. Levels go through
// RefreshStrip, being TVantorControl strips like the channels.
void OtherStripPanel::Refresh(bool masterMode, int32_t card, MixerHost& host, const ChangedControls& reads)
{
    // Index loops: a question inside the pass does not change the strips.
    for (std::size_t i = 0; i < others_.size(); ++i)
        if (reads.Names(others_[i]->ControlId()))
            RefreshOtherStrip(*others_[i], masterMode, card, host);
    for (std::size_t i = 0; i < levels_.size(); ++i)
        if (reads.Names(*levels_[i]))
            RefreshStrip(*levels_[i], masterMode, card, host);
}

// The caller decides how a strip is disposed of. Each is handed over once, through strips_, and
// all three lists are then emptied together, because others_ and levels_ point to the same widgets
// and Refresh would still use them.
void OtherStripPanel::Clear(const std::function<void(QWidget*)>& discard)
{
    for (QWidget* strip : strips_)
        discard(strip);
    strips_.clear();
    others_.clear();
    levels_.clear();
}

std::vector<QWidget*> OtherStripPanel::TabStopsOf(const QWidget* strip) const
{
    // qobject_cast gives null for a strip of another class. MakeStrip makes only TOtherStrip kinds
    // and TVantorControl, so what fails here is a level, and the cast below is dereferenced on
    // that ground. A new kind of strip outside these two needs its own branch.
    if (const auto* other = qobject_cast<const TOtherStrip*>(strip))
        return other->TabStops();
    // A level's hidden switch button takes no focus: Qt passes it by.
    return StopsOf(*qobject_cast<const TVantorControl*>(strip));
}
