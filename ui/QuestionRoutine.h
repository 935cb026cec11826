#pragma once
// The main window's Yes/No questions and the rebuilds they hold back. A
// question box runs an event loop of its own, so a strip's handler or the
// read-back pass may still be on the stack below it; a rebuild, which
// replaces every strip, waits until the last of them has returned.
// deleteLater() alone would not do: the box's own loop runs the deferred
// deletes asked for inside it, and the pass's list would change under it.

#include "platform/MessageBox.h"

#include <functional>
#include <string>

class CardEventWatch;
class QTimer;

class QuestionRoutine {
public:
    // The poll timer stops while a box is open. postClose ends the program,
    // postRebuild asks for a rebuild; both post, so that the work runs from
    // the event loop and never under the handler that asked.
    QuestionRoutine(QTimer& pollTimer, std::function<void()> postClose, std::function<void()> postRebuild);

    // The card's event watch rests too while a box is open.
    void SetEventWatch(CardEventWatch* watch) { eventWatch_ = watch; }

    // Asks, unless the program is ending. The answer endingAnswer, or a
    // termination signal that closed the box, ends the program.
    void Ask(const std::string& title, const std::string& text, MessageIcon icon, MessageAnswer endingAnswer);

    // Once the program is ending, questions are no longer asked.
    void SetEnding() { ending_ = true; }
    bool Ending() const;

    // Around the read-back pass, which may ask from inside.
    void BeginPass() { passRunning_ = true; }
    bool PassRunning() const { return passRunning_; }
    void EndPass();

    // True, and remembered for later, while a question or the pass is on
    // the stack; false when the rebuild may run now.
    bool HoldBackRebuild();
    // Posts the rebuild; a held-back one is then no longer due.
    void PostRebuild();

    bool RebuildHeldBack() const { return rebuildPending_; }
    // A question or the pass is on the stack, with handlers of the strips
    // perhaps below it.
    bool Busy() const { return depth_ > 0 || passRunning_; }

private:
    QTimer& pollTimer_;
    CardEventWatch* eventWatch_ = nullptr;
    std::function<void()> postClose_;
    std::function<void()> postRebuild_;
    int depth_ = 0;
    bool passRunning_ = false;
    bool rebuildPending_ = false;
    bool ending_ = false;

    void PostHeldBackRebuild();
};
