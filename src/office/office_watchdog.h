#pragma once

#include "platform/failure.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace tablornis {

// The office did not answer in time and was ended.
class OfficeTimeout : public Failure {
public:
    using Failure::Failure;
};

// How long a call may take. An office that does no work at all for `stall`
// has stopped answering; one that works may take up to `whole`.
struct OfficeDeadline {
    std::chrono::milliseconds stall;
    std::chrono::milliseconds whole;

    OfficeDeadline(std::chrono::milliseconds both) : stall(both), whole(both) {}
    OfficeDeadline(std::chrono::milliseconds stall, std::chrono::milliseconds whole) : stall(stall), whole(whole) {}

    // TABLORNIS_OFFICE_TIMEOUT (seconds) for both, or the defaults.
    static OfficeDeadline fromEnvironment();
};

// Runs each call into the office on a worker thread with a deadline. While it
// waits, the window keeps repainting and a close is obeyed, but other user
// input is held back, so no handler runs in the middle of a step. When the
// deadline passes, `abandon` ends the office and the call fails. The worker
// lives as long as the watchdog, which waits for a pending call before it
// goes: a call never outlives what it refers to.
class OfficeWatchdog {
public:
    // `work` tells how much work the office has done so far (its processor
    // time); without it, only the whole deadline counts.
    OfficeWatchdog(OfficeDeadline deadline, std::function<void()> abandon, std::function<qint64()> work = {});
    ~OfficeWatchdog();
    OfficeWatchdog(const OfficeWatchdog &) = delete;
    OfficeWatchdog &operator=(const OfficeWatchdog &) = delete;

    // What bounds a call: the deadline, or the call itself (the office's
    // start, which ends an office that does not answer in time).
    enum class Bound { Deadline, Own };

    // Runs call; rethrows its failure. Throws OfficeTimeout when the deadline passes.
    void run(const std::function<void()> &call, Bound bound = Bound::Deadline);

private:
    void work();
    // Waits until the pending call is back, keeping the window alive. Returns
    // the limit that passed first, or zero when the call came back.
    std::chrono::milliseconds waitForCall(bool bounded);

    OfficeDeadline m_deadline;
    std::function<void()> m_abandon;
    std::function<qint64()> m_work;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::function<void()> *m_call = nullptr; // pending, or null
    bool m_callDone = false;
    std::exception_ptr m_callError;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace tablornis
