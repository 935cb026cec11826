#pragma once
// What wakes the read-back: the card's own change events. The window waits
// on the card's poll descriptors, one QSocketNotifier each, and runs a pass
// when one wakes; while it waits, nothing runs. A device that reports no
// events is read on the poll timer instead.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

class CardEventWatch {
public:
    // onWake runs when a descriptor of the card wakes: a change, or the
    // error or hang-up of a card that went.
    explicit CardEventWatch(std::function<void()> onWake);
    ~CardEventWatch();
    CardEventWatch(const CardEventWatch&) = delete;
    CardEventWatch& operator=(const CardEventWatch&) = delete;

    // Waits on the card's descriptors instead of any it waited on before;
    // false, waiting on nothing, when the card offers none. Safe from the
    // wake of a notifier: the ones it replaces live until the next Watch.
    bool Watch(int32_t card);
    // Waits on nothing. Before the card's handle is closed: a notifier must
    // not outlive its descriptor, whose number the next open may reuse.
    void Stop();
    bool Watching() const { return !notifiers_.empty(); }

    // While a question box runs its own event loop, no pass may start under
    // the one it interrupted: Pause answers whether it paused anything, and
    // only then is Resume due. Events that arrive meanwhile wait in the
    // descriptors.
    bool Pause();
    void Resume();

private:
    std::function<void()> onWake_;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
    std::vector<std::unique_ptr<QSocketNotifier>> retired_;  // disabled, deleted at the next Watch
    bool paused_ = false;
};
