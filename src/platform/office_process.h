#pragma once

#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>

#include <atomic>
#include <chrono>
#include <mutex>
#include <sys/types.h>

namespace tablornis {

// Where the office is and how this user's private headless instance is reached.
struct OfficeSetup {
    QString soffice;      // empty when no office was found
    QString pipeName;
    QString profileDir;   // private user installation of the office
    std::chrono::milliseconds connectBound{30000};
    qint64 memoryLimitBytes = 0; // address-space bound of the started office, 0 = none

    // The office found on this machine ($TABLORNIS_SOFFICE overrides the search),
    // with a profile under the user's cache folder, a pipe named after the user
    // and a memory bound ($TABLORNIS_OFFICE_MEMORY_MB, or half the machine's memory).
    static OfficeSetup forCurrentUser();
};

QString findSoffice();

// The private headless office of this user: started when none answers on the
// pipe, started again when it has died.
class OfficeProcess {
public:
    explicit OfficeProcess(OfficeSetup setup);
    ~OfficeProcess();
    OfficeProcess(const OfficeProcess &) = delete;
    OfficeProcess &operator=(const OfficeProcess &) = delete;

    const OfficeSetup &setup() const { return m_setup; }
    bool isInstalled() const { return !m_setup.soffice.isEmpty(); }

    // Starts the office unless one answers already; does not wait for it.
    void startInBackground();
    // A fresh connection to the office's component context, starting the office
    // when needed. Throws Failure when the office cannot be reached in time.
    css::uno::Reference<css::uno::XComponentContext> connect();
    // Ends the office on this pipe (its whole process group), whoever started it.
    void kill();
    // Ends the office only if this object started it: another program of this
    // user may be working with an office it found on the pipe.
    void endStartedOffice();
    // Ends the office this object started and starts none again, so that a
    // call in flight on another thread cannot bring one back: the work is over.
    void close();
    bool isRunning();
    // The process group of the office on this pipe, 0 when none runs.
    pid_t processGroup();

private:
    css::uno::Reference<css::uno::XComponentContext> tryResolve();
    bool startedProcessRunning();
    void spawn();
    void spawnUnlessRunning();
    QString pidFile() const;
    // Reaps the started process when it has ended; returns its exit code or -1.
    int reapIfEnded();

    OfficeSetup m_setup;
    // The office is started from the thread of the pending office call and
    // ended from the waiting one.
    std::recursive_mutex m_lock;
    pid_t m_pid = 0;
    std::atomic_bool m_closed = false;
};

} // namespace tablornis
