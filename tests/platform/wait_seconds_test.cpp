/*
 * Drives WaitSeconds with a hand-stepped clock, so its loop can be counted without real time
 * passing.
 */
#include "platform/wait_seconds.h"

#include <gtest/gtest.h>

using namespace tablornis;

namespace {

// A clock that moves on by a fixed step each time the wait yields.
class SteppingClock : public Clock {
public:
    explicit SteppingClock(double start) : now(start) {}
    double secondsSinceMidnight() const override { return now; }
    double now;
};

TEST(WaitSeconds, CrossesMidnight)
{
    SteppingClock clock(86400.0 - 0.25);
    int yields = 0;
    // Starting 0.25 s before midnight at 0.05 s per yield, the clock wraps to 0 after five yields
    // and reaches 0.25 after ten, which covers the 0.5 s wait.
    WaitSeconds(0.5, clock, [&] {
        ++yields;
        clock.now += 0.05;
        if (clock.now >= 86400.0)
            clock.now -= 86400.0;
    });
    EXPECT_NEAR(clock.now, 0.25, 1e-6);
    EXPECT_EQ(yields, 10);
}

TEST(WaitSeconds, ZeroOrLessReturnsWithoutYielding)
{
    SteppingClock clock(100.0);
    int yields = 0;
    WaitSeconds(0, clock, [&] { ++yields; });
    WaitSeconds(-1, clock, [&] { ++yields; });
    EXPECT_EQ(yields, 0);
}

} // namespace
