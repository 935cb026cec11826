#include "engine/ReadBackSchedule.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

// One character per timer tick. Input: the event query's answer that tick,
// '0' nothing reported, '1' a change reported, 'n' -ENOSYS (a driver that
// reports no changes), 'g' -ENODEV (the card is gone), 'r' the strips were
// rebuilt before a tick that reported nothing. Output: 'P' the pass runs,
// '.' it is left out.
std::string Ticks(const std::string& answers)
{
    ReadBackSchedule schedule;
    std::string passes;
    for (const char answer : answers) {
        int32_t code = 0;
        switch (answer) {
        case '1': code = 1; break;
        case 'n': code = -ENOSYS; break;
        case 'g': code = -ENODEV; break;
        case 'r': schedule.FullPassNext(); break;
        default: break;
        }
        passes += schedule.PassDue(code) ? 'P' : '.';
    }
    return passes;
}

struct Case {
    const char* what;
    const char* answers;
    const char* passes;
};

TEST(ReadBackSchedule, PassesRunOnChangesAndAtLeastOnceASecond)
{
    const Case cases[] = {
        {"the first tick reads; then every fifth tick (1 s)", "00000000000", "P....P....P"},
        {"a reported change is read at its tick", "0001000", "P..P..."},
        {"changes on every tick are read on every tick", "1111", "PPPP"},
        {"a change restarts the count to the next full pass", "000010000000", "P...P....P.."},
        {"a driver without events is read on every tick", "nnnnnn", "PPPPPP"},
        {"an answer that fails is read (the pass then reports it)", "00g00", "P.P.."},
        {"a rebuild is read at the next tick", "00r0000", "P.P...."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ticks(c.answers), c.passes) << c.what;
}

}  // namespace
