/*
 * Finds, starts, connects to and ends a headless LibreOffice that serves UNO on a named pipe kept
 * apart per user and profile. OfficeSetup gathers the program path, the profile folder, the pipe
 * name and the memory limit. OfficeProcess forks the office with these and reaches it through a
 * URL resolver, retrying until the connect deadline. The started pid is kept in m_pid and also
 * recorded in the profile, so a later run can find and kill the same process group. m_lock guards
 * m_pid and m_closed, and close blocks any later start.
 */
#include "office_process.h"

#include "failure.h"
#include "uno_runtime.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tablornis {

namespace {

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString findSoffice()
{
    // A path set in the environment replaces the search. If it is not an executable file, nothing
    // is found, and there is no fallback to the other places.
    const QByteArray forced = qgetenv("TABLORNIS_SOFFICE");
    if (!forced.isEmpty()) {
        const QString path = QString::fromLocal8Bit(forced);
        return isExecutableFile(path) ? path : QString();
    }
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (!onPath.isEmpty())
        return onPath;
    if (isExecutableFile(QStringLiteral("/usr/lib/libreoffice/program/soffice")))
        return QStringLiteral("/usr/lib/libreoffice/program/soffice");
    const QDir opt(QStringLiteral("/opt"));
    // The last folder in name order is tried first, for example libreoffice7.6 before
    // libreoffice7.5.
    for (const QString &entry : opt.entryList({QStringLiteral("libreoffice*")}, QDir::Dirs, QDir::Name | QDir::Reversed)) {
        const QString candidate = opt.filePath(entry + QStringLiteral("/program/soffice"));
        if (isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

OfficeSetup OfficeSetup::forCurrentUser()
{
    OfficeSetup setup;
    setup.soffice = findSoffice();
    setup.profileDir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/office-profile");
    // The user id keeps users apart; the profile's hash keeps apart two
    // programs of one user that were given different cache folders.
    const QByteArray profileHash =
        QCryptographicHash::hash(setup.profileDir.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    // The pipe name joins the user id and the first 8 hex digits of the profile folder's hash.
    setup.pipeName = QStringLiteral("tablornis-%1-%2").arg(getuid()).arg(QString::fromLatin1(profileHash));
    bool ok = false;
    const qint64 megabytes = qEnvironmentVariableIntValue("TABLORNIS_OFFICE_MEMORY_MB", &ok);
    // Without a valid positive setting, the limit is half the physical memory. For example, 16 GiB
    // of RAM gives an 8 GiB address-space cap.
    if (ok && megabytes > 0)
        setup.memoryLimitBytes = megabytes * 1024 * 1024;
    else
        setup.memoryLimitBytes = static_cast<qint64>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE) / 2;
    return setup;
}

OfficeProcess::OfficeProcess(OfficeSetup setup) : m_setup(std::move(setup)) {}

OfficeProcess::~OfficeProcess()
{
    endStartedOffice();
}

void OfficeProcess::endStartedOffice()
{
    const std::lock_guard guard(m_lock);
    // Only an office this object started, and that still runs, is killed. An office it merely
    // connected to is left alone.
    if (startedProcessRunning())
        kill();
}

void OfficeProcess::close()
{
    const std::lock_guard guard(m_lock);
    // Set before the kill, so any spawn that follows throws instead of starting the office again.
    m_closed = true;
    endStartedOffice();
}

css::uno::Reference<css::uno::XComponentContext> OfficeProcess::tryResolve()
{
    const auto resolver = css::bridge::UnoUrlResolver::create(localUnoContext());
    try {
        const auto remote = resolver->resolve(
            toOUString(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(m_setup.pipeName)));
        css::uno::Reference<css::uno::XComponentContext> context(remote, css::uno::UNO_QUERY);
        // An office that is going down may still take the connection.
        if (!context.is() || !context->getServiceManager().is())
            return {};
        return context;
    } catch (const css::connection::NoConnectException &) {
        return {};
    } catch (const css::uno::RuntimeException &) {
        return {};
    }
}

void OfficeProcess::startInBackground()
{
    // No start happens when no office is installed, after close, while its own child still runs,
    // or when an office already answers on the pipe.
    if (!isInstalled() || m_closed || startedProcessRunning() || tryResolve().is())
        return;
    spawnUnlessRunning();
}

css::uno::Reference<css::uno::XComponentContext> OfficeProcess::connect()
{
    if (!isInstalled())
        throw Failure(QStringLiteral("LibreOffice was not found on this computer (no soffice program)."));
    const auto deadline = std::chrono::steady_clock::now() + m_setup.connectBound;
    for (;;) {
        // Each round tries to connect first and then starts an office if its own child is not
        // running. An office that has exited is therefore started again on the next round.
        if (auto context = tryResolve(); context.is())
            return context;
        // Also after the first start on a new profile, which ends with code 81
        // once the profile is made.
        spawnUnlessRunning();
        // The deadline is checked after the start attempt, so at least one spawn happens even with
        // a zero bound.
        if (std::chrono::steady_clock::now() >= deadline)
            throw Failure(QStringLiteral("LibreOffice did not answer within %1 seconds (%2).")
                              .arg(m_setup.connectBound.count() / 1000.0)
                              .arg(m_setup.soffice));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void OfficeProcess::spawnUnlessRunning()
{
    const std::lock_guard guard(m_lock);
    if (!startedProcessRunning())
        spawn();
}

void OfficeProcess::spawn()
{
    const std::lock_guard guard(m_lock);
    if (m_closed)
        throw Failure(QStringLiteral("LibreOffice was ended because the conversion was stopped."));
    QDir().mkpath(m_setup.profileDir);
    const QStringList arguments{
        QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--nologo"),
        QStringLiteral("--norestore"), QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"),
        QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(m_setup.pipeName),
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(m_setup.profileDir).toString(QUrl::FullyEncoded)};

    // Everything the child needs is prepared before fork: after it, only
    // async-signal-safe calls are allowed.
    std::vector<QByteArray> storage{QFile::encodeName(m_setup.soffice)};
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    // argv points into storage, which lives until execv; the trailing null ends the list.
    std::vector<char *> argv;
    for (QByteArray &item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);
    // A limit of 0 leaves the child's address space uncapped.
    const rlim_t memoryLimit = static_cast<rlim_t>(m_setup.memoryLimitBytes);

    const pid_t pid = fork();
    if (pid < 0)
        throw Failure(QStringLiteral("LibreOffice could not be started: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    if (pid == 0) {
        setsid(); // its own process group, so that it can be ended as a whole
        if (memoryLimit > 0) {
            // The soft and hard limits are both set, so the office cannot raise its own cap.
            const rlimit limit{memoryLimit, memoryLimit};
            setrlimit(RLIMIT_AS, &limit);
        }
        // Standard input, output and error go to /dev/null, so the office's output does not mix
        // into this program's.
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execv(argv[0], argv.data());
        // 127 reports a failed exec, and reapIfEnded later returns it as the exit code.
        _exit(127);
    }
    m_pid = pid;
    // Lets a later program of this user end an office it did not start.
    QFile record(pidFile());
    // If the record cannot be written, the started office is still tracked through m_pid.
    if (record.open(QIODevice::WriteOnly | QIODevice::Truncate))
        record.write(QByteArray::number(pid));
}

QString OfficeProcess::pidFile() const
{
    return m_setup.profileDir + QStringLiteral("/tablornis-office.pid");
}

int OfficeProcess::reapIfEnded()
{
    const std::lock_guard guard(m_lock);
    if (m_pid == 0)
        return -1;
    int status = 0;
    // With WNOHANG the call returns at once, and a child that still runs leaves m_pid unchanged.
    if (waitpid(m_pid, &status, WNOHANG) != m_pid)
        return -1;
    m_pid = 0;
    // Example: a normal exit with code 81 returns 81, and death by SIGKILL (signal 9) returns 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool OfficeProcess::startedProcessRunning()
{
    // It reaps first, so a child that has exited no longer counts as running.
    reapIfEnded();
    return m_pid != 0;
}

pid_t OfficeProcess::processGroup()
{
    const std::lock_guard guard(m_lock);
    if (startedProcessRunning())
        return m_pid;
    QFile record(pidFile());
    if (!record.open(QIODevice::ReadOnly))
        return 0;
    // An empty or unreadable number parses as 0, which the check below rejects.
    const pid_t recorded = record.readAll().trimmed().toInt();
    // Only while that process group is still led by the office on our pipe.
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(recorded));
    // The command line must contain the pipe name, so a reused pid belonging to another process is
    // not taken for the office.
    if (recorded <= 0 || !commandLine.open(QIODevice::ReadOnly)
        || !commandLine.readAll().contains(m_setup.pipeName.toUtf8()))
        return 0;
    return recorded;
}

bool OfficeProcess::isRunning()
{
    return processGroup() != 0;
}

void OfficeProcess::kill()
{
    const std::lock_guard guard(m_lock);
    const pid_t group = processGroup();
    if (group == 0)
        return;
    ::killpg(group, SIGKILL);
    if (group == m_pid) {
        // Only its own child can be waited for; an office found through the record belongs to
        // another run.
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }
    // Removes the record so that later runs do not look up the killed pid.
    QFile::remove(pidFile());
}

} // namespace tablornis
