#include "ui/ViewOptions.h"

#include "mixer/CardMixer.h"
#include "ui/MainMenu.h"
#include "ui/StripPanel.h"

#include <QAction>

ViewOptions::ViewOptions(StripPanel& strips, CardMixer& mixer, const MainMenu& menu)
    : strips_(strips), mixer_(mixer), menu_(menu)
{
}

bool ViewOptions::Flip(ViewOption option)
{
    StripOrder& order = strips_.Order();
    ChannelKinds kinds = mixer_.Kinds();
    bool value = false;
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
    }
    mixer_.SetKinds(kinds);
    item->setChecked(value);
    return value;
}
