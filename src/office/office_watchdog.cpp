#include "office_watchdog.h"

#include "platform/failure.h"
#include "platform/held_input.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <memory>
#include <optional>

namespace tablornis {

namespace {

// A sheet the office works on for minutes is not cut; an office that does
// nothing for a minute has stopped answering.
constexpr std::chrono::milliseconds defaultStall{60000};
constexpr std::chrono::milliseconds defaultWhole{15 * 60000};
constexpr std::chrono::milliseconds repaintInterval{20};
constexpr std::chrono::milliseconds longestWorkSample{1000};

} // namespace

OfficeWatchdog::OfficeWatchdog(OfficeDeadline deadline, std::function<void()> abandon, std::function<qint64()> work)
    : m_deadline(deadline), m_abandon(std::move(abandon)), m_work(std::move(work)), m_worker([this] { this->work(); })
{
}

OfficeWatchdog::~OfficeWatchdog()
{
    {
        const std::lock_guard guard(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_worker.join();
}

OfficeDeadline OfficeDeadline::fromEnvironment()
{
    bool ok = false;
    const double seconds = qEnvironmentVariable("TABLORNIS_OFFICE_TIMEOUT").toDouble(&ok);
    if (!ok || seconds <= 0)
        return {defaultStall, defaultWhole};
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

void OfficeWatchdog::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || m_call != nullptr; });
        if (m_call == nullptr)
            return; // stopping, nothing pending
        const std::function<void()> &call = *m_call;
        lock.unlock();
        std::exception_ptr error;
        try {
            call();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        m_call = nullptr;
        m_callError = error;
        m_callDone = true;
        m_changed.notify_all();
    }
}

std::chrono::milliseconds OfficeWatchdog::waitForCall(bool bounded)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto lastWork = start;
    auto lastSample = start;
    qint64 workDone = m_work ? m_work() : 0;
    const auto workSampleInterval = std::min(longestWorkSample, m_deadline.stall / 4);
    // Input is held only on the window's own thread; a batch job's thread has no window.
    std::optional<HeldInput> held;
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        held.emplace();
    const auto sampleWork = [&] {
        // Reading the work may itself take long on a loaded machine: it is
        // as of the reading's end.
        const qint64 work = m_work();
        lastSample = Clock::now();
        if (work != workDone) {
            workDone = work;
            lastWork = lastSample;
        }
    };
    std::unique_lock lock(m_mutex);
    while (!m_callDone) {
        const auto now = Clock::now();
        if (bounded && now - start >= m_deadline.whole)
            return m_deadline.whole;
        // A stall is what the office's work says now, not what it said
        // before this thread last had the processor.
        if (bounded && now - lastWork >= m_deadline.stall && m_work)
            sampleWork();
        if (bounded && now - lastWork >= m_deadline.stall)
            return m_deadline.stall;
        m_changed.wait_for(lock, repaintInterval);
        lock.unlock();
        QCoreApplication::processEvents();
        if (m_work && Clock::now() - lastSample >= workSampleInterval)
            sampleWork();
        lock.lock();
    }
    return std::chrono::milliseconds::zero();
}

void OfficeWatchdog::run(const std::function<void()> &call, Bound bound)
{
    {
        const std::lock_guard guard(m_mutex);
        if (m_call != nullptr)
            throw Failure(QStringLiteral("A call into LibreOffice is still under way."));
        m_call = &call;
        m_callDone = false;
        m_callError = nullptr;
    }
    m_changed.notify_all();

    if (const auto passed = waitForCall(bound == Bound::Deadline); passed.count() > 0) {
        m_abandon();
        // An ended office gives the call back at once; the call refers to
        // the caller's data, so it must be back before the caller goes on.
        waitForCall(false);
        throw OfficeTimeout(QStringLiteral("LibreOffice did not answer within %1 seconds and was restarted")
                                .arg(passed.count() / 1000.0));
    }
    const std::lock_guard guard(m_mutex);
    if (m_callError)
        std::rethrow_exception(m_callError);
}

} // namespace tablornis
