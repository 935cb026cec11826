#include "ui/QuestionRoutine.h"

#include "platform/Application.h"
#include "ui/CardEventWatch.h"

#include <QTimer>

namespace {

bool TerminationRequested()
{
    return TApplication::Instance() && TApplication::Instance()->TerminationRequested();
}

}  // namespace

QuestionRoutine::QuestionRoutine(QTimer& pollTimer, std::function<void()> postClose,
                                 std::function<void()> postRebuild)
    : pollTimer_(pollTimer), postClose_(std::move(postClose)), postRebuild_(std::move(postRebuild))
{
}

bool QuestionRoutine::Ending() const
{
    return ending_ || TerminationRequested();
}

void QuestionRoutine::Ask(const std::string& title, const std::string& text, MessageIcon icon,
                          MessageAnswer endingAnswer)
{
    // Once the program is ending, the answer is known: a failing card must
    // not keep the user answering.
    if (Ending())
        return;
    const bool timerWasRunning = pollTimer_.isActive();
    pollTimer_.stop();
    const bool watchPaused = eventWatch_ && eventWatch_->Pause();
    ++depth_;
    // A stray Return must not end the program: it gives the other answer.
    const MessageAnswer safeAnswer = endingAnswer == MessageAnswer::Yes ? MessageAnswer::No : MessageAnswer::Yes;
    const MessageAnswer answer = AskYesNo(title, text, icon, safeAnswer);
    --depth_;
    // A termination signal closes the box: the program is ending either way.
    if (answer == endingAnswer || TerminationRequested()) {
        ending_ = true;
        postClose_();
    }
    if (timerWasRunning)
        pollTimer_.start();
    if (watchPaused)
        eventWatch_->Resume();
    PostHeldBackRebuild();
}

void QuestionRoutine::EndPass()
{
    passRunning_ = false;
    PostHeldBackRebuild();
}

bool QuestionRoutine::HoldBackRebuild()
{
    if (Busy()) {
        rebuildPending_ = true;
        return true;
    }
    return false;
}

void QuestionRoutine::PostRebuild()
{
    // Cleared first, so that a request noted during the callback is kept.
    rebuildPending_ = false;
    postRebuild_();
}

void QuestionRoutine::PostHeldBackRebuild()
{
    // Does not look at the pass: a question asked inside it may post before it ends.
    if (rebuildPending_ && depth_ == 0)
        PostRebuild();
}
