#include "program_end.h"

#include "office_process.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace tablornis {

namespace {

std::atomic<OfficeProcess *> signalledOffice{nullptr};

extern "C" void endOnSignal(int signalNumber)
{
    // Only async-signal-safe calls here: killpg and _exit.
    if (OfficeProcess *office = signalledOffice.load(); office && office->processGroup() > 0)
        ::killpg(office->processGroup(), SIGKILL);
    _exit(128 + signalNumber);
}

} // namespace

void ProcessEnd::endProgram()
{
    m_office.kill();
    _exit(0);
}

void endOfficeOnSignals(OfficeProcess &office)
{
    signalledOffice.store(&office);
    struct sigaction action = {};
    action.sa_handler = endOnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        sigaction(signalNumber, &action, nullptr);
}

} // namespace tablornis
