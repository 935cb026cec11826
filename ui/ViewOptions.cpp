/*
 * Moves the view options between the saved settings, the strip panel's order, the mixer and the
 * menu's check marks. Take writes them all from the settings; Flip inverts one where it lives,
 * checks its menu item and returns the new value. No option value is kept here, so Flip starts
 * from what the panel or mixer holds at that moment.
 */
#include "ui/ViewOptions.h"

#include "mixer/CardMixer.h"
#include "ui/MainMenu.h"
#include "ui/StripPanel.h"

#include <QAction>

ViewOptions::ViewOptions(StripPanel& strips, CardMixer& mixer, const MainMenu& menu)
    : strips_(strips), mixer_(mixer), menu_(menu)
{
}

void ViewOptions::Take(const MainWindowSettings& settings)
{
    // The whole order is replaced, so a StripOrder field not named here falls back to its default.
    strips_.Order() = {.sortReversed = settings.sortReversed,
                       .stackVertical = settings.stackVertical,
                       .hideUnusedCtrls = settings.hideUnusedCtrls,
                       .dbLabels = settings.dbValues};
    mixer_.SetMasterMode(settings.masterMode);
    mixer_.SetKinds({.allVolumes = settings.allVolumes, .capture = settings.capture});
    mixer_.SetShowsOtherControls(settings.otherControls);
    menu_.CheckOptions(settings);
}

bool ViewOptions::Flip(ViewOption option)
{
    StripOrder& order = strips_.Order();
    // A copy, unlike order above: changes to it reach the mixer only through SetKinds after the
    // switch.
    ChannelKinds kinds = mixer_.Kinds();
    bool value = false;
    // Each case must set item, because it is dereferenced after the switch.
    QAction* item = nullptr;
    switch (option) {
    case ViewOption::SortReversed:
        value = order.sortReversed = !order.sortReversed;
        item = menu_.ReverseSortMI;
        break;
    case ViewOption::HideUnusedCtrls:
        value = order.hideUnusedCtrls = !order.hideUnusedCtrls;
        item = menu_.HideUnusedCtrlsMI;
        break;
    case ViewOption::StackVertical:
        value = order.stackVertical = !order.stackVertical;
        item = menu_.VerticalMI;
        break;
    case ViewOption::MasterMode:
        value = !mixer_.MasterMode();
        mixer_.SetMasterMode(value);
        item = menu_.MenuItem1;
        break;
    case ViewOption::AllVolumes:
        value = kinds.allVolumes = !kinds.allVolumes;
        item = menu_.AllVolumesMI;
        break;
    case ViewOption::Capture:
        value = kinds.capture = !kinds.capture;
        item = menu_.CaptureMI;
        break;
    case ViewOption::OtherControls:
        value = !mixer_.ShowsOtherControls();
        mixer_.SetShowsOtherControls(value);
        item = menu_.OtherControlsMI;
        break;
    case ViewOption::DbValues:
        value = order.dbLabels = !order.dbLabels;
        item = menu_.DbValuesMI;
        break;
    }
    mixer_.SetKinds(kinds);
    item->setChecked(value);
    return value;
}
