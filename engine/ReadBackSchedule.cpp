/*
 * Counts ticks between passes and lets quiet ones go by without a read.
 */
#include "engine/ReadBackSchedule.h"

bool ReadBackSchedule::PassDue(int32_t eventAnswer)
{
    ++ticksSincePass_;
    // A negative answer also forces a pass.
    const bool nothingReported = eventAnswer == 0;
    if (nothingReported && !passOwed_ && ticksSincePass_ < FullPassTicks)
        return false;
    ticksSincePass_ = 0;
    passOwed_ = false;
    return true;
}

void ReadBackSchedule::FullPassNext()
{
    passOwed_ = true;
}
