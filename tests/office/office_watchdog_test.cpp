#include "platform/failure.h"
#include "platform/held_input.h"
#include "office/office_watchdog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QTest>
#include <QWidget>
#include <qpa/qwindowsysteminterface.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <future>
#include <thread>

#include <gtest/gtest.h>

using namespace tablornis;
using namespace std::chrono_literals;

namespace {

class ClickCounter : public QWidget {
public:
    std::atomic<int> presses{0};
    std::promise<void> closed;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
    void closeEvent(QCloseEvent *) override { closed.set_value(); }
};

TEST(OfficeWatchdog, KeepsTheEventLoopGoingButHoldsUserInputUntilTheCallReturns)
{
    ClickCounter widget;
    widget.resize(50, 50);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    std::promise<void> timerFired;
    QTimer::singleShot(0, [&] { timerFired.set_value(); });
    // A click as the window system delivers it, queued like a real one.
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        widget.windowHandle(), QPointF(1, 1), widget.mapToGlobal(QPointF(1, 1)), Qt::LeftButton, Qt::LeftButton,
        QEvent::MouseButtonPress);

    int pressesSeenByTheCall = -1;
    OfficeWatchdog watchdog(OfficeDeadline(10s), [] {});
    watchdog.run([&] {
        // Returns only once the waiting thread has run the timer.
        ASSERT_EQ(timerFired.get_future().wait_for(5s), std::future_status::ready);
        pressesSeenByTheCall = widget.presses;
    });
    EXPECT_EQ(pressesSeenByTheCall, 0);
    QWindowSystemInterface::flushWindowSystemEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(widget.presses, 1); // the click was real, and comes once the step is over
}

class KeyRecorder : public QWidget {
public:
    std::vector<int> keys;
    std::promise<void> escape;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        keys.push_back(event->key());
        if (event->key() == Qt::Key_Escape)
            escape.set_value();
    }
};

// How a stop is asked for in the middle of a long call: the urgent key
// overtakes the input held before it.
TEST(OfficeWatchdog, UrgentInputReachesTheWindowWhileACallIsPendingAndTheRestWaits)
{
    KeyRecorder widget;
    widget.resize(50, 50);
    widget.show();
    widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    widget.setFocus();
    const UrgentInput escape([](QObject *, QEvent *event) {
        return event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
    });
    for (const int key : {Qt::Key_A, Qt::Key_Escape})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            widget.windowHandle(), QEvent::KeyPress, key, Qt::NoModifier);

    std::vector<int> keysSeenByTheCall;
    OfficeWatchdog watchdog(OfficeDeadline(10s), [] {});
    watchdog.run([&] {
        ASSERT_EQ(widget.escape.get_future().wait_for(5s), std::future_status::ready);
        keysSeenByTheCall = widget.keys;
    });
    EXPECT_EQ(keysSeenByTheCall, std::vector<int>{Qt::Key_Escape});
    QWindowSystemInterface::flushWindowSystemEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(widget.keys, (std::vector<int>{Qt::Key_Escape, Qt::Key_A}));
}

TEST(OfficeWatchdog, ObeysACloseRequestWhileACallIsPending)
{
    ClickCounter widget;
    widget.resize(50, 50);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    auto closed = widget.closed.get_future();
    // The close box, as the window system reports it.
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(widget.windowHandle());

    std::future_status seenByTheCall = std::future_status::deferred;
    OfficeWatchdog watchdog(OfficeDeadline(60s), [] {});
    watchdog.run([&] { seenByTheCall = closed.wait_for(30s); }); // a call that returns only after the close
    EXPECT_EQ(seenByTheCall, std::future_status::ready);
}

TEST(OfficeWatchdog, AbandonsACallPastItsDeadline)
{
    std::promise<void> released;
    auto release = released.get_future().share();
    int abandoned = 0;
    OfficeWatchdog watchdog(OfficeDeadline(200ms), [&] {
        ++abandoned;
        released.set_value(); // ending the office gives the call back
    });
    try {
        watchdog.run([release] { release.wait(); });
        FAIL() << "no failure";
    } catch (const OfficeTimeout &timeout) {
        EXPECT_EQ(timeout.description(), QStringLiteral("LibreOffice did not answer within 0.2 seconds and was restarted"));
    }
    EXPECT_EQ(abandoned, 1);
}

TEST(OfficeWatchdog, PassesTheCallsOwnFailureOn)
{
    OfficeWatchdog watchdog(OfficeDeadline(10s), [] { FAIL() << "abandoned"; });
    EXPECT_THROW(watchdog.run([] { throw Failure(QStringLiteral("own")); }), Failure);
}

TEST(OfficeWatchdog, AnOfficeAtWorkIsGivenTimeButOneThatDoesNothingIsNot)
{
    // An office at work: its processor time has gone on at every reading.
    std::mutex mutex;
    std::condition_variable read;
    int readings = 0;
    const auto work = [&] {
        qint64 now = 0;
        {
            const std::lock_guard lock(mutex);
            now = ++readings;
        }
        // One reading takes longer than the stall limit, as reading the
        // office's processor time may on a loaded machine: no stall for all that.
        if (now == 3)
            std::this_thread::sleep_for(400ms);
        read.notify_all();
        return now;
    };
    OfficeWatchdog atWork({300ms, 30s}, [] { FAIL() << "abandoned"; }, work);
    EXPECT_NO_THROW(atWork.run([&] {
        // Readings are at least 75 ms apart: 20 of them last well past the stall limit.
        std::unique_lock lock(mutex);
        read.wait(lock, [&] { return readings >= 20; });
    }));

    std::promise<void> released;
    auto release = released.get_future().share();
    OfficeWatchdog idle({300ms, 30s}, [&] { released.set_value(); }, [] { return qint64(7); });
    try {
        idle.run([release] { release.wait(); }); // no work at all
        FAIL() << "no failure";
    } catch (const OfficeTimeout &timeout) {
        EXPECT_EQ(timeout.description(), QStringLiteral("LibreOffice did not answer within 0.3 seconds and was restarted"));
    }
}

TEST(OfficeWatchdog, ACallWithABoundOfItsOwnIsNotCutByTheDeadline)
{
    // The office's start: it ends an office that does not answer itself.
    std::promise<void> passed;
    auto deadlinePassed = passed.get_future().share();
    OfficeWatchdog watchdog(OfficeDeadline(200ms), [] { FAIL() << "abandoned"; });
    QTimer::singleShot(1000, [&] { passed.set_value(); });
    EXPECT_NO_THROW(watchdog.run([deadlinePassed] { deadlinePassed.wait(); }, OfficeWatchdog::Bound::Own));
}

TEST(OfficeWatchdog, ReadsItsDeadlineFromTheEnvironment)
{
    qputenv("TABLORNIS_OFFICE_TIMEOUT", "2.5");
    EXPECT_EQ(OfficeDeadline::fromEnvironment().stall, 2500ms);
    EXPECT_EQ(OfficeDeadline::fromEnvironment().whole, 2500ms);
    qputenv("TABLORNIS_OFFICE_TIMEOUT", "soon");
    EXPECT_EQ(OfficeDeadline::fromEnvironment().stall, 60s);
    EXPECT_EQ(OfficeDeadline::fromEnvironment().whole, 15min);
    qunsetenv("TABLORNIS_OFFICE_TIMEOUT");
    EXPECT_EQ(OfficeDeadline::fromEnvironment().whole, 15min);
}

} // namespace
