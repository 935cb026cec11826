#include "ui/CardEventWatch.h"

#include "uniaud/uniaud.h"

#include <QSocketNotifier>

#include <array>

namespace {

// An ALSA control handle has one descriptor; a plugin may have a few.
constexpr int32_t MostDescriptors = 8;

QSocketNotifier::Type NotifierType(short events)
{
    return (events & POLLOUT) && !(events & POLLIN) ? QSocketNotifier::Write : QSocketNotifier::Read;
}

}  // namespace

CardEventWatch::CardEventWatch(std::function<void()> onWake) : onWake_(std::move(onWake)) {}

CardEventWatch::~CardEventWatch() = default;

// The notifiers an earlier Stop retired go now; those this Stop retires wait
// for the next Watch, since this one may run under one of their signals.
bool CardEventWatch::Watch(int32_t card)
{
    retired_.clear();
    Stop();
    std::array<pollfd, MostDescriptors> fds{};
    const int32_t count = uniaud_mixer_poll_descriptors(card, fds.data(), MostDescriptors);
    for (int32_t i = 0; i < count; ++i) {
        auto notifier = std::make_unique<QSocketNotifier>(fds[i].fd, NotifierType(fds[i].events));
        QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this] { onWake_(); });
        notifiers_.push_back(std::move(notifier));
    }
    return Watching();
}

// Stop may run under a notifier's own signal, which must not delete it:
// the notifiers are only disabled here, which takes them off the event
// loop's list, and deleted at the next Watch.
void CardEventWatch::Stop()
{
    for (auto& notifier : notifiers_) {
        notifier->setEnabled(false);
        retired_.push_back(std::move(notifier));
    }
    notifiers_.clear();
    paused_ = false;
}

bool CardEventWatch::Pause()
{
    if (paused_ || notifiers_.empty())
        return false;
    for (const auto& notifier : notifiers_)
        notifier->setEnabled(false);
    paused_ = true;
    return true;
}

void CardEventWatch::Resume()
{
    if (!paused_)
        return;
    for (const auto& notifier : notifiers_)
        notifier->setEnabled(true);
    paused_ = false;
}
