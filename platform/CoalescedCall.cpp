/*
 * The single-shot timer is the only record of a waiting request; its timeout or RunPending runs
 * the action.
 */
#include "platform/CoalescedCall.h"

CoalescedCall::CoalescedCall(int interval, std::function<void()> action, QObject* parent)
    : QObject(parent), action_(std::move(action))
{
    timer_.setSingleShot(true);
    timer_.setInterval(interval);
    connect(&timer_, &QTimer::timeout, this, [this] { action_(); });
}

void CoalescedCall::Request()
{
    if (!timer_.isActive())
        timer_.start();
}

bool CoalescedCall::Pending() const
{
    return timer_.isActive();
}

void CoalescedCall::RunPending()
{
    if (!timer_.isActive())
        return;
    // Stopped first, so that a Request made inside the action starts a new interval.
    timer_.stop();
    action_();
}
