#include "program_end.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tablornis {

namespace {

int signalPipe[2] = {-1, -1};
std::atomic<void (*)()> secondSignalAction{nullptr};
std::atomic_int signalsSeen{0};

extern "C" void noteSignal(int signalNumber)
{
    // Only async-signal-safe calls here; the event loop does the rest.
    const int savedErrno = errno;
    const char byte = 1;
    const int seen = ++signalsSeen;
    if (seen == 1) {
        [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    } else {
        // The end already under way is hurried, and the next signal ends the
        // process at once.
        static constexpr char notice[] = "tablornis: a second signal: ending at once\n";
        if (seen == 2) {
            [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, notice, sizeof notice - 1);
        }
        if (const auto action = secondSignalAction.load())
            action();
        ::signal(signalNumber, SIG_DFL);
    }
    errno = savedErrno;
}

} // namespace

void endProgramOnSignals(ProgramEnd &programEnd, QObject *context)
{
    // Close-on-exec: the office must not inherit the pipe.
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [&programEnd] { programEnd.endProgram(); });

    struct sigaction action = {};
    action.sa_handler = noteSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        sigaction(signalNumber, &action, nullptr);
}

void onSecondSignal(void (*action)())
{
    secondSignalAction = action;
}

} // namespace tablornis
