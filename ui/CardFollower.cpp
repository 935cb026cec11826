#include "ui/CardFollower.h"

#include "engine/ChangedControls.h"

#include "mixer/CardMixer.h"
#include "platform/System.h"
#include "ui/CardEventWatch.h"
#include "ui/QuestionRoutine.h"
#include "ui/SettingsBinding.h"
#include "ui/StripPanel.h"
#include "ui/WindowLog.h"
#include "uniaud/uniaud.h"

#include <QTimer>

namespace {

constexpr int PollInterval = 200;
// While the card is gone, the timer looks for it once a second.
constexpr int ReopenInterval = 1000;

}  // namespace

CardFollower::CardFollower(CardMixer& mixer, StripPanel& strips, SettingsBinding& settings, WindowLog& log,
                           QuestionRoutine& questions, QTimer& timer1, CardEventWatch& events,
                           FollowedWindow window)
    : mixer_(mixer),
      strips_(strips),
      settings_(settings),
      log_(log),
      questions_(questions),
      timer1_(timer1),
      events_(events),
      window_(std::move(window))
{
}

void CardFollower::Start()
{
    if (mixer_.Session().Absent())
        WaitForChosenCard();
    else
        BuildCard();
}

// A card already gone is reported as ever and waited for.
void CardFollower::BuildCard()
{
    mixer_.BuildControlsList();
    mixer_.BuildVolumeControlsList();
    mixer_.RestoreState(settings_.Values());
    window_.buildForm();
    if (uniaud_card_gone(mixer_.Card()))
        CardLost();
    else
        StartReadBack();
}

// The card the settings name is not there: it is waited for as a card that
// went, and the menu offers the others meanwhile.
void CardFollower::WaitForChosenCard()
{
    log_.Log("Chosen card not found: " + mixer_.Session().CardId() + ", " + NowText());
    log_.SaveDebugLog();
    mixer_.WaitForChosenCard();
    window_.buildForm();
    timer1_.start(ReopenInterval);
}

// The read-back waits on the card's change events and runs when they
// report one. A device that reports none is read on the timer instead.
// Subscribing comes after the strips were read: one pass finds what
// changed in between.
void CardFollower::StartReadBack()
{
    if (!events_.Watch(mixer_.Card())) {
        timer1_.start(PollInterval);
        return;
    }
    timer1_.stop();
    Pass();
}

void CardFollower::Pass()
{
    Pass(ChangedControls());
}

// The card's events named the controls that changed: their strips are read.
void CardFollower::PassOverChanges()
{
    ChangedControls reads;
    reads.Fetch(mixer_.Card());
    Pass(reads);
}

void CardFollower::Pass(const ChangedControls& reads)
{
    questions_.BeginPass();
    // Index loop: a question inside the pass may not change the strips (a
    // rebuild waits for the pass), so the list stays valid throughout.
    const std::vector<TVantorControl*>& strips = strips_.Strips();
    for (std::size_t i = 0; i < strips.size(); ++i)
        if (reads.Names(*strips[i]))
            mixer_.ReadBack(*strips[i]);
    strips_.Others().Refresh(mixer_.MasterMode(), mixer_.Card(), mixer_, reads);
    questions_.EndPass();
    window_.passDone();
    // The pass found the card gone: the rebuild that follows shows the notice.
    if (mixer_.WentUnnoticed())
        questions_.PostRebuild();
}

void CardFollower::EventsArrived()
{
    const WakeAnswer answer = mixer_.EventsArrived();
    if (answer == WakeAnswer::Nothing)
        return;
    if (answer == WakeAnswer::PassThenPoll) {
        events_.Stop();
        timer1_.start(PollInterval);
        Pass();
        return;
    }
    PassOverChanges();
}

// Without change events, the events are asked on every tick (see
// ReadBackSchedule).
void CardFollower::Tick()
{
    if (mixer_.Presence().Gone())
        CheckCardBack();
    else if (mixer_.PassDueOnTick())
        Pass();
}

void CardFollower::Rebuild()
{
    mixer_.BuildControlsList();
    if (mixer_.WentUnnoticed()) {
        CardLost();
        return;
    }
    mixer_.BuildVolumeControlsList();
    window_.buildForm();
    // The new strips are read before they are first painted: a channel
    // without a switch is built off and turned on by the pass, and without
    // a timer no later pass would come until the card changed.
    if (events_.Watching())
        Pass();
}

// The card went: its channels as last read and shown are kept, the strips
// give way to the notice, and the timer looks for the card once a second
// instead of reading it. Its descriptors are no longer waited on: the
// handle they belong to is closed when the card is opened anew.
void CardFollower::CardLost()
{
    events_.Stop();
    mixer_.Lose(strips_.ShownStrips());
    LogCardLost();
    mixer_.ForgetChannels();
    window_.buildForm();
    timer1_.start(ReopenInterval);
}

void CardFollower::LogCardLost()
{
    log_.Log("Card lost: " + mixer_.CardDescription() + ", " + NowText());
    log_.SaveDebugLog();
}

// A card taken up after the start (one that came back, one the user
// chose): its controls are counted and every card is logged again.
void CardFollower::LogCardControls()
{
    mixer_.ReadControlCount();
    log_.Log("number of controls = " + std::to_string(mixer_.Facts().controlCount));
    mixer_.LogCards();
}

// Once a second while the card is gone. A card that answers again is built
// as at start-up, and sized by the extents the settings hold for its view.
void CardFollower::CheckCardBack()
{
    if (!mixer_.LookForCard())
        return;
    log_.Log("Card back: " + std::string(uniaud_card_device(mixer_.Card())) + ", " + NowText());
    log_.SaveDebugLog();
    LogCardControls();
    if (!mixer_.TakeBack(settings_.Values())) {
        LogCardLost();  // gone again before it was built: still waiting
        return;
    }
    window_.takeStoredExtents();
    window_.buildForm();
    StartReadBack();
}

void CardFollower::SaveState()
{
    if (mixer_.SaveState(settings_.Values(), strips_.ShownStrips()))
        LogCardLost();
    settings_.Save();
}

// The card in use is saved as at the end, and the window is built for the
// chosen card as at start-up.
void CardFollower::TurnTo(int32_t card)
{
    if (mixer_.InUse(card))
        return;
    // The card in use is no longer waited on; the chosen one is, once built.
    events_.Stop();
    SaveState();
    mixer_.Choose(card, settings_.Values());
    settings_.Save();
    log_.Log("");
    log_.Log("Card chosen: " + std::string(uniaud_card_device(card)) + ", " + NowText());
    log_.Log("Using card number " + std::to_string(card));
    LogCardControls();
    window_.logNextBuild();
    BuildCard();
    log_.SaveDebugLog();
}

void CardFollower::Stop()
{
    questions_.SetEnding();
    timer1_.stop();
    events_.Stop();
}
