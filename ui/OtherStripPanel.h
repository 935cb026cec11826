#pragma once
// The strips of the controls no channel shows, after the channel strips:
// one of its kind per control of the engine's list (a choice, a switch, a
// lamp, and for a level the channel strip without its switch), in the
// order of the view options, the unused ones left out while those are
// hidden. The main window hands over the list and the place where the
// channel strips end; this room makes, places, reads back and removes them.

#include "engine/ChangedControls.h"
#include "engine/MixerHost.h"
#include "engine/OtherControls.h"
#include "ui/LayoutPlan.h"
#include "ui/OtherStrip.h"
#include "ui/VantorCtrlUnit.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class QAbstractItemModel;
class QWidget;

class OtherStripPanel {
public:
    struct Options {
        bool stackVertical = true;
        bool sortReversed = false;
        bool hideUnusedCtrls = false;
        bool dbLabels = false;
        uint32_t color = 0;  // the strips' colour, in the program's encoding
    };
    // What the strips raise, bound by the window: a value the user set, a
    // level's slider moved, a colour given to a strip.
    struct Handlers {
        TOtherStrip::ChangeEvent change;
        VolChangeEvent levelChange;
        std::function<void(uint32_t color)> color;
    };

    // Makes the strips in panel; none are placed yet. Returns their extent:
    // along the stacking the sum of theirs, across it the largest.
    Extent Build(QWidget* panel, const OtherControlList& controls, const Options& options, const Handlers& handlers,
                 int32_t card);
    // Places them one after the other from offset on (a Bottom when
    // stacked, a Left side by side), the first at the top or left.
    void Place(int32_t offset, int32_t extent);
    // Whether they stand before the channel strips in the offsets: stacked,
    // the first strip has the highest Bottom, so the strips that come after
    // the channels on the screen take the lower offsets, unless reversed.
    static bool BeforeChannels(const Options& options) { return options.stackVertical != options.sortReversed; }

    // Build and Place after the channel strips on the screen: below them
    // stacked, to their right side by side, before them in reverse order,
    // where the channel strips move to make room. Returns the content with
    // them; the Tab chain then runs through all strips in screen order.
    Extent BuildAfter(const std::vector<TVantorControl*>& channels, Extent content, QWidget* panel,
                      const OtherControlList& controls, const Options& options, const Handlers& handlers, int32_t card);

    // The read-back's share of a pass: the strips of the controls reads names.
    void Refresh(bool masterMode, int32_t card, MixerHost& host, const ChangedControls& reads);
    // Removes the strips through discard (which may have to wait for the
    // handlers running below it).
    void Clear(const std::function<void(QWidget*)>& discard);

    bool Empty() const { return strips_.empty(); }
    // The strips in the order of the screen, and each one's Tab stops.
    const std::vector<QWidget*>& Strips() const { return strips_; }
    std::vector<QWidget*> TabStopsOf(const QWidget* strip) const;

private:
    Options options_;
    std::vector<QWidget*> strips_;        // in the order of the screen
    std::vector<TOtherStrip*> others_;    // the choices, switches and lamps among them
    std::vector<TVantorControl*> levels_;  // the levels among them
    // One list model per list of item names, for all the choices that have
    // it; they live as long as the panel widget they belong to.
    std::map<std::vector<std::string>, QAbstractItemModel*> itemModels_;

    QWidget* MakeStrip(QWidget* panel, const OtherControl& control, const Handlers& handlers, int32_t card);
    TVantorControl* MakeLevel(QWidget* panel, const OtherControl& control, const Handlers& handlers, int32_t card);
};
