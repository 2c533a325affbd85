#include "office_watchdog.h"

#include "failure.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <future>
#include <memory>
#include <thread>

namespace tablornis {

namespace {

constexpr std::chrono::milliseconds defaultLimit{120000};
constexpr std::chrono::milliseconds repaintInterval{20};
// After the office was ended, a pending call returns at once; this only
// guards against a bridge that never gives the call back.
constexpr std::chrono::milliseconds abandonGrace{10000};

} // namespace

OfficeWatchdog::OfficeWatchdog(std::chrono::milliseconds limit, std::function<void()> abandon)
    : m_limit(limit), m_abandon(std::move(abandon))
{
}

std::chrono::milliseconds OfficeWatchdog::limitFromEnvironment()
{
    bool ok = false;
    const double seconds = qEnvironmentVariable("TABLORNIS_OFFICE_TIMEOUT").toDouble(&ok);
    if (!ok || seconds <= 0)
        return defaultLimit;
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

void OfficeWatchdog::run(const std::function<void()> &call)
{
    // The worker owns its state, so that a call that never returns cannot
    // take this thread with it.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> result = done->get_future();
    std::thread([call, done] {
        try {
            call();
            done->set_value();
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    }).detach();

    const auto deadline = std::chrono::steady_clock::now() + m_limit;
    while (result.wait_for(repaintInterval) != std::future_status::ready) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (std::chrono::steady_clock::now() >= deadline) {
            m_abandon();
            result.wait_for(abandonGrace);
            throw Failure(QStringLiteral("LibreOffice did not answer within %1 seconds and was restarted.")
                              .arg(m_limit.count() / 1000.0));
        }
    }
    result.get();
}

} // namespace tablornis
