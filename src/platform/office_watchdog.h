#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace tablornis {

// Runs each call into the office on a worker thread with a deadline. While it
// waits, the window keeps repainting and a close is obeyed, but other user
// input is held back, so no handler runs in the middle of a step. When the
// deadline passes, `abandon` ends the office and the call fails. The worker
// lives as long as the watchdog, which waits for a pending call before it
// goes: a call never outlives what it refers to.
class OfficeWatchdog {
public:
    OfficeWatchdog(std::chrono::milliseconds limit, std::function<void()> abandon);
    ~OfficeWatchdog();
    OfficeWatchdog(const OfficeWatchdog &) = delete;
    OfficeWatchdog &operator=(const OfficeWatchdog &) = delete;

    // Runs call; rethrows its failure. Throws Failure when the deadline passes.
    void run(const std::function<void()> &call);

    std::chrono::milliseconds limit() const { return m_limit; }

    // TABLORNIS_OFFICE_TIMEOUT (seconds) or the default.
    static std::chrono::milliseconds limitFromEnvironment();

private:
    void work();
    // Waits until the pending call is back, keeping the window alive.
    bool waitForCall(std::chrono::steady_clock::time_point deadline);

    std::chrono::milliseconds m_limit;
    std::function<void()> m_abandon;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::function<void()> *m_call = nullptr; // pending, or null
    bool m_callDone = false;
    std::exception_ptr m_callError;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace tablornis
