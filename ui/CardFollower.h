#pragma once
// The card in use as the window follows it: the read-back on the card's
// change events or on the poll timer, the card's loss and return, and the
// turn to another card. What is due is the mixer's to say; this room runs
// the timer and the event watch by it, and has the window built anew.

#include <cstdint>
#include <functional>

class CardEventWatch;
class ChangedControls;
class CardMixer;
class QTimer;
class QuestionRoutine;
class SettingsBinding;
class StripPanel;
class WindowLog;

// What the follower asks of the window.
struct FollowedWindow {
    std::function<void()> buildForm;          // the strips, or the notice, anew
    std::function<void()> logNextBuild;       // the next build is logged as the first one was
    std::function<void()> takeStoredExtents;  // the next build is sized as at start-up
    std::function<void()> passDone;           // the strips were read back
};

class CardFollower {
public:
    CardFollower(CardMixer& mixer, StripPanel& strips, SettingsBinding& settings, WindowLog& log,
                 QuestionRoutine& questions, QTimer& timer1, CardEventWatch& events, FollowedWindow window);

    // At set-up: the card in use read and shown with its snapshot, or the
    // chosen card waited for.
    void Start();
    // One read-back pass over the strips; a card found gone in it is
    // rebuilt into the notice once the pass is over.
    void Pass();
    // A pass over the strips of the controls the card's events named.
    void PassOverChanges();
    // A descriptor of the card woke, or the timer ticked.
    void EventsArrived();
    void Tick();
    // The card read and shown anew, unless the reading finds it gone.
    void Rebuild();
    // The snapshot of the card in use, saved with the settings.
    void SaveState();
    // The user turns to card, unless it is the one in use and there.
    void TurnTo(int32_t card);
    // The read-back rests while the program ends.
    void Stop();

private:
    CardMixer& mixer_;
    StripPanel& strips_;
    SettingsBinding& settings_;
    WindowLog& log_;
    QuestionRoutine& questions_;
    QTimer& timer1_;
    CardEventWatch& events_;
    FollowedWindow window_;

    void Pass(const ChangedControls& reads);
    void BuildCard();
    void CardLost();
    void WaitForChosenCard();
    void StartReadBack();
    void CheckCardBack();
    void LogCardControls();
    void LogCardLost();
};
