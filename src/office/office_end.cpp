#include "office/office_process.h"

#include "office/office_leftovers.h"
#include "office/office_start.h"
#include "platform/program_end.h"

#include <QDeadlineTimer>
#include <QDir>

#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tablornis {

// How an office ends: killed with its whole group, or asked first.

void OfficeProcess::killStarted()
{
    const std::lock_guard guard(m_lock);
    if (m_pid != 0)
        ::killpg(m_pid, SIGKILL);
}

void OfficeProcess::end()
{
    const std::lock_guard guard(m_lock);
    if (m_owner != getpid())
        return; // a forked child: the office and its files are its parent's
    if (m_pid != 0) {
        // The group outlives its leader when the office has forked; a child
        // just forked may not lead its group yet.
        ::killpg(m_pid, SIGKILL);
        ::kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        forgetOfficeGroup(m_pid);
        m_pid = 0;
    }
    removeOfficeSockets(m_setup.pipeName, m_setup.profileDir);
    QDir(m_setup.profileDir).removeRecursively();
    QDir(officeSourcesDir(m_setup.profileDir)).removeRecursively();
}

void OfficeProcess::endInOrder()
{
    const std::lock_guard guard(m_lock);
    if (startedProcessRunning() && m_answered && m_callsUnderWay == 0) {
        // The office closes its documents and pipes itself; one that does
        // not answer in time is killed by end(), which also ends the call.
        std::thread terminating([pipe = m_setup.pipeName] { terminateOffice(pipe); });
        for (const QDeadlineTimer bound(m_setup.endBound); startedProcessRunning() && !bound.hasExpired();)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        end();
        terminating.join();
    }
    end();
}

void OfficeProcess::close()
{
    // Before the lock, which the making of a profile holds: it gives up.
    m_closed = true;
    endInOrder();
}

void OfficeProcess::cut()
{
    m_closed = true;
    end();
}

} // namespace tablornis
