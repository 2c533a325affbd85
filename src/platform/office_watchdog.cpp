/*
 * Hands a caller's function to a worker thread, started by the constructor, through a pointer
 * guarded by the mutex. The worker runs it without the lock, then stores its exception and the
 * done flag and signals the condition variable. Meanwhile the caller polls that flag in short
 * waits, processing events between them. On timeout the caller runs the abandon action, then waits
 * without a bound for the call to come back. Only one call may be pending at a time.
 */
#include "office_watchdog.h"

#include "failure.h"
#include "held_input.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>
#include <optional>

namespace tablornis {

namespace {

// Used when TABLORNIS_OFFICE_TIMEOUT is unset, not a number or not positive.
constexpr std::chrono::milliseconds defaultLimit{120000};
constexpr std::chrono::milliseconds repaintInterval{20};

} // namespace

OfficeWatchdog::OfficeWatchdog(std::chrono::milliseconds limit, std::function<void()> abandon)
    : m_limit(limit), m_abandon(std::move(abandon)), m_worker([this] { work(); })
{
}

OfficeWatchdog::~OfficeWatchdog()
{
    {
        const std::lock_guard guard(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    // The worker leaves its loop only when no call is pending, so this join also waits for a call
    // still in flight.
    m_worker.join();
}

std::chrono::milliseconds OfficeWatchdog::limitFromEnvironment()
{
    bool ok = false;
    const double seconds = qEnvironmentVariable("TABLORNIS_OFFICE_TIMEOUT").toDouble(&ok);
    if (!ok || seconds <= 0)
        return defaultLimit;
    // "1.5" gives 1500 ms; fractions of a millisecond are cut off.
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

void OfficeWatchdog::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || m_call != nullptr; });
        if (m_call == nullptr)
            return; // stopping, nothing pending
        // The function stays valid while unlocked because run does not return before the done flag
        // is set.
        const std::function<void()> &call = *m_call;
        lock.unlock();
        std::exception_ptr error;
        try {
            call();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        // Cleared together with the done flag under the lock, so the waiter sees both at once and
        // run can take the next call.
        m_call = nullptr;
        m_callError = error;
        m_callDone = true;
        m_changed.notify_all();
    }
}

bool OfficeWatchdog::waitForCall(std::chrono::steady_clock::time_point deadline)
{
    // Input is held only on the window's own thread; a batch job's thread has no window.
    std::optional<HeldInput> held;
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        held.emplace();
    std::unique_lock lock(m_mutex);
    while (!m_callDone) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        m_changed.wait_for(lock, repaintInterval);
        // The lock is released while events are handled so the worker can report back meanwhile.
        lock.unlock();
        QCoreApplication::processEvents();
        lock.lock();
    }
    return true;
}

void OfficeWatchdog::run(const std::function<void()> &call)
{
    {
        const std::lock_guard guard(m_mutex);
        // A run entered again, for example from an event handled while waiting, is refused rather
        // than overwriting the pending call.
        if (m_call != nullptr)
            throw Failure(QStringLiteral("A call into LibreOffice is still under way."));
        m_call = &call;
        m_callDone = false;
        m_callError = nullptr;
    }
    m_changed.notify_all();

    if (!waitForCall(std::chrono::steady_clock::now() + m_limit)) {
        m_abandon();
        // An ended office gives the call back at once; the call refers to
        // the caller's data, so it must be back before the caller goes on.
        waitForCall(std::chrono::steady_clock::time_point::max());
        throw Failure(QStringLiteral("LibreOffice did not answer within %1 seconds and was restarted.")
                          .arg(m_limit.count() / 1000.0));
    }
    // The error was written by the worker under this mutex.
    const std::lock_guard guard(m_mutex);
    if (m_callError)
        std::rethrow_exception(m_callError);
}

} // namespace tablornis
