#pragma once

#include "office/office_pipe.h"
#include "office/office_setup.h"

#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>

#include <atomic>
#include <chrono>
#include <mutex>
#include <sys/types.h>

namespace tablornis {

// One private headless office: started when it is needed, started again when
// it has died, and ended with everything it left behind when this object goes
// (killed then; endInOrder() or close() first, for an end in order).
// No other program ever talks to it, so nothing is shared with another copy.
class OfficeProcess {
public:
    // Its pipe is the setup's, or when that name is taken, one from `pipeNames`.
    explicit OfficeProcess(OfficeSetup setup, PipeNames pipeNames = drawPipeName);
    ~OfficeProcess();
    OfficeProcess(const OfficeProcess &) = delete;
    OfficeProcess &operator=(const OfficeProcess &) = delete;

    const OfficeSetup &setup() const { return m_setup; }
    // The pipe the office answers on; another name is drawn when a start finds it taken.
    QString pipeName();
    bool isInstalled() const { return !m_setup.soffice.isEmpty(); }

    // Starts the office unless it runs already; does not wait for it.
    void startInBackground();
    // A fresh connection to the office's component context, starting the office
    // when needed. Throws Failure when the office cannot be reached in time.
    css::uno::Reference<css::uno::XComponentContext> connect();
    // Ends the office at once (its whole process group) and removes what it
    // left: its pipes, and its profile with its temporary files and what it
    // was storing.
    void end();
    // Asks an idle office to end in order, which removes its pipes and
    // temporary files itself; ends it as end() does when it does not within
    // the bound. An office that cannot answer (still starting, or in a call
    // that has not returned) is ended as end() does, at once.
    void endInOrder();
    // Ends the office as endInOrder() does and starts none again, so that a call in
    // flight on another thread cannot bring one back: the work is over. An
    // office still being started (its profile made, say) is given up at once.
    void close();
    // Ends the office at once, as end() does, and starts none again until
    // reopen(): a stop that cannot wait for the call under way.
    void cut();
    // After close() or cut(): an office may be started again.
    void reopen() { m_closed = false; }
    bool isRunning();
    // The process group of the office, 0 when none runs.
    pid_t processGroup();
    // The processor time the office has used so far, in clock ticks.
    qint64 processorTime();

    // Marks a call into the office as under way for as long as it lives.
    class CallUnderWay {
    public:
        explicit CallUnderWay(OfficeProcess &office) : m_office(office) { ++m_office.m_callsUnderWay; }
        ~CallUnderWay() { --m_office.m_callsUnderWay; }
        CallUnderWay(const CallUnderWay &) = delete;
        CallUnderWay &operator=(const CallUnderWay &) = delete;

    private:
        OfficeProcess &m_office;
    };

    // Ends, as end() does, every office of this process that is still here:
    // for a process that leaves without its objects' end.
    static void endEveryOffice();

    // Ends the offices of copies that were killed without a chance to end
    // them (their profile folders are all that is left of them) under the folder.
    static void endAbandonedOffices(const QString &officesFolder);

private:
    // The offices of this process, for endEveryOffice() (live_offices.cpp).
    static void enlist(OfficeProcess *office);
    static void delist(OfficeProcess *office);
    css::uno::Reference<css::uno::XComponentContext> tryResolve(std::chrono::milliseconds bound);
    // Kills the started office's group, leaving the reaping to the caller.
    void killStarted();
    bool startedProcessRunning();
    void spawn();
    void spawnUnlessRunning();
    void prepareProfile();
    // Reaps the started process when it has ended; returns its exit code or -1.
    int reapIfEnded();

    OfficeSetup m_setup;
    const PipeNames m_pipeNames;
    // The office is started from the thread of the pending office call and
    // ended from the waiting one.
    std::recursive_mutex m_lock;
    pid_t m_pid = 0;
    std::atomic_bool m_closed = false;
    bool m_answered = false; // the started office has answered a connection
    std::atomic_int m_callsUnderWay = 0;
    const pid_t m_owner; // the process that made this object (a forked child is not it)
};

} // namespace tablornis
