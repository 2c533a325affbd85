#pragma once

#include <QString>

#include <chrono>
#include <functional>

namespace tablornis {

// Runs each call into the office on a worker thread with a deadline. While it
// waits, the window keeps repainting, but no user input is handled, so no
// other handler can run in the middle of a step. When the deadline passes,
// `abandon` ends the office and the call fails.
class OfficeWatchdog {
public:
    OfficeWatchdog(std::chrono::milliseconds limit, std::function<void()> abandon);

    // Runs call; rethrows its failure. Throws Failure when the deadline passes.
    void run(const std::function<void()> &call);

    std::chrono::milliseconds limit() const { return m_limit; }

    // TABLORNIS_OFFICE_TIMEOUT (seconds) or the default of 120 s.
    static std::chrono::milliseconds limitFromEnvironment();

private:
    std::chrono::milliseconds m_limit;
    std::function<void()> m_abandon;
};

} // namespace tablornis
