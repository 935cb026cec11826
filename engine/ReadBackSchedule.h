#pragma once

#include <cstdint>

// Which ticks of the read-back timer run a pass. A pass that could only
// read the values already shown is left out: when the card's change events
// (uniaud_mixer_query_events) say that nothing changed since the last tick.
// Any reported change, an answer that cannot tell, and the first tick after
// FullPassNext run a pass; so does every FullPassTicks-th tick after the
// last pass, for changes a driver does not report.
class ReadBackSchedule {
public:
    // Five ticks of 200 ms: the card is read at least once a second.
    static constexpr int FullPassTicks = 5;

    // One tick, with that tick's answer to the event query: true when the
    // pass is to run.
    bool PassDue(int32_t eventAnswer);
    // The strips were built anew or the mode changed: the next tick reads.
    void FullPassNext();

private:
    int ticksSincePass_ = 0;
    bool passOwed_ = true;
};
