#include "wait_seconds.h"

#include <QEventLoop>
#include <QTimer>

namespace tablornis {

namespace {
constexpr double secondsPerDay = 86400.0;
}

void WaitSeconds(double seconds, const Clock &clock, const std::function<void()> &yield)
{
    const double start = clock.secondsSinceMidnight();
    for (;;) {
        const double now = clock.secondsSinceMidnight();
        const double elapsed = now >= start ? now - start : now + secondsPerDay - start;
        if (elapsed >= seconds)
            return;
        yield();
    }
}

void WaitSeconds(double seconds)
{
    static const SystemClock clock;
    // Each yield sleeps in the event loop for a few milliseconds instead of
    // spinning, so the office keeps the processor while we wait.
    WaitSeconds(seconds, clock, [] {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    });
}

} // namespace tablornis
