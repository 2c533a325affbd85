#include "office_process.h"

#include "platform/failure.h"
#include "platform/program_end.h"
#include "office/office_files.h"
#include "office/office_leftovers.h"
#include "office/office_network.h"
#include "office/office_start.h"
#include "office/profile_settings.h"

#include <com/sun/star/lang/DisposedException.hpp>

#include <QDir>
#include <QFile>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tablornis {

OfficeProcess::OfficeProcess(OfficeSetup setup, PipeNames pipeNames)
    : m_setup(std::move(setup)), m_pipeNames(std::move(pipeNames)), m_owner(getpid())
{
    // A second termination signal ends every office at once; the program
    // then removes what they left, as after any office that had to be killed.
    onSecondSignal(&killOfficeGroups);
    enlist(this);
}

OfficeProcess::~OfficeProcess()
{
    delist(this);
    // No call into the office here: it may not answer. end() cleans up all the same.
    end();
}

css::uno::Reference<css::uno::XComponentContext> OfficeProcess::tryResolve(std::chrono::milliseconds bound)
{
    // Killing an office that took the connection and never answers ends the
    // handshake, which otherwise waits for ever; the caller starts a new one.
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    std::thread guard([&] {
        std::unique_lock lock(mutex);
        if (!answered.wait_for(lock, bound, [&] { return done; }))
            killStarted();
    });
    const auto stopGuard = qScopeGuard([&] {
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        answered.notify_one();
        guard.join();
    });
    return resolvePipe(pipeName());
}

QString OfficeProcess::pipeName()
{
    const std::lock_guard guard(m_lock);
    return m_setup.pipeName;
}

void OfficeProcess::startInBackground()
{
    if (isInstalled() && !m_closed)
        spawnUnlessRunning();
}

css::uno::Reference<css::uno::XComponentContext> OfficeProcess::connect()
{
    if (!isInstalled())
        throw Failure(QStringLiteral("LibreOffice was not found on this computer (no soffice program)."));
    const auto deadline = std::chrono::steady_clock::now() + m_setup.connectBound;
    for (;;) {
        // Also after the first start on a new profile, which ends with code 81
        // once the profile is made.
        spawnUnlessRunning();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        try {
            if (auto context = tryResolve(std::max(std::min(left, m_setup.answerBound), std::chrono::milliseconds(1000)));
                context.is()) {
                const std::lock_guard guard(m_lock);
                m_answered = true;
                return context;
            }
        } catch (const css::lang::DisposedException &) {
            end(); // it broke off our connection: another office serves instead
        }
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

void OfficeProcess::prepareProfile()
{
    if (QFileInfo::exists(m_setup.profileDir) || m_setup.templateDir.isEmpty())
        return;
    // A template is renamed into place whole: one that is there needs no
    // lock, also in a folder this copy cannot write (prepared in an image).
    if (!QFileInfo::exists(m_setup.templateDir)) {
        QDir().mkpath(QFileInfo(m_setup.templateDir).absolutePath());
        // A lock left by a copy killed in the middle counts as stale after a
        // while; a copy that cannot have the lock goes without the template.
        QLockFile templateLock(m_setup.templateDir + QStringLiteral(".lock"));
        templateLock.setStaleLockTime(5 * 60 * 1000);
        for (const QDeadlineTimer bound(30000); !templateLock.tryLock(100);)
            if (m_closed || bound.hasExpired())
                return;
        if (!QFileInfo::exists(m_setup.templateDir)
            && !makeProfileTemplate(m_setup.soffice, m_setup.templateDir, m_setup.logFile,
                                    m_setup.memoryLimitBytes, m_closed))
            return; // the office makes its profile itself, only slower
    }
    std::error_code error;
    std::filesystem::copy(QFile::encodeName(m_setup.templateDir).toStdString(),
                          QFile::encodeName(m_setup.profileDir).toStdString(),
                          std::filesystem::copy_options::recursive, error);
}

void OfficeProcess::spawn()
{
    const std::lock_guard guard(m_lock);
    if (m_closed)
        throw Failure(QStringLiteral("LibreOffice was ended because the conversion was stopped."));
    QDir().mkpath(QFileInfo(m_setup.profileDir).absolutePath());
    prepareProfile();
    if (m_closed) // while the profile was made
        throw Failure(QStringLiteral("LibreOffice was ended because the conversion was stopped."));
    writeProfileSettings(m_setup.profileDir);
    QDir().mkpath(officeTempDir(m_setup.profileDir));
    // What an office of ours that died left goes; a name still taken then is
    // someone else's, and is never used.
    removeOfficeSockets(m_setup.pipeName, m_setup.profileDir);
    m_setup.pipeName = freePipeName(m_setup.pipeName, m_pipeNames);
    QFile pipeRecord(m_setup.profileDir + QLatin1Char('/') + pipeRecordName);
    if (pipeRecord.open(QIODevice::WriteOnly | QIODevice::Truncate))
        pipeRecord.write(m_setup.pipeName.toUtf8());
    const NetworkIsolation isolation;
    const FileConfinement confinement(m_setup.soffice, m_setup.profileDir, officeSourcesDir(m_setup.profileDir),
                                      m_setup.sharedFolders);

    // Everything the child needs is prepared before fork: after it, only
    // async-signal-safe calls are allowed.
    std::vector<QByteArray> storage{QFile::encodeName(m_setup.soffice)};
    for (const QString &argument : officeArguments(m_setup.profileDir, m_setup.pipeName))
        storage.push_back(argument.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> environmentStorage;
    for (const QString &variable : officeEnvironment(m_setup.profileDir))
        environmentStorage.push_back(variable.toUtf8());
    std::vector<char *> environment;
    for (QByteArray &item : environmentStorage)
        environment.push_back(item.data());
    environment.push_back(nullptr);
    const rlim_t memoryLimit = static_cast<rlim_t>(m_setup.memoryLimitBytes);
    // The office's own messages go to the log, never to our standard error.
    const int log = openOfficeLog(m_setup.logFile);

    const pid_t pid = fork();
    if (pid != 0 && log >= 0)
        ::close(log);
    if (pid < 0)
        throw Failure(QStringLiteral("LibreOffice could not be started: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    if (pid == 0) {
        setsid(); // its own process group, so that it can be ended as a whole
        isolation.isolate();
        confinement.confine();
        if (memoryLimit > 0) {
            const rlimit limit{memoryLimit, memoryLimit};
            setrlimit(RLIMIT_AS, &limit);
        }
        const int devNull = open("/dev/null", O_RDWR);
        const int output = log >= 0 ? log : devNull;
        if (devNull >= 0)
            dup2(devNull, STDIN_FILENO);
        if (output >= 0) {
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
        }
        execve(argv[0], argv.data(), environment.data());
        _exit(127);
    }
    m_pid = pid;
    m_answered = false;
    noteOfficeGroup(pid);
    // Lets a later copy end this office if this copy is killed outright.
    QFile record(m_setup.profileDir + QLatin1Char('/') + pidRecordName);
    if (record.open(QIODevice::WriteOnly | QIODevice::Truncate))
        record.write(QByteArray::number(pid));
}

int OfficeProcess::reapIfEnded()
{
    const std::lock_guard guard(m_lock);
    if (m_pid == 0)
        return -1;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) != m_pid)
        return -1;
    forgetOfficeGroup(m_pid);
    m_pid = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool OfficeProcess::startedProcessRunning()
{
    reapIfEnded();
    return m_pid != 0;
}

pid_t OfficeProcess::processGroup()
{
    const std::lock_guard guard(m_lock);
    return startedProcessRunning() ? m_pid : 0;
}

qint64 OfficeProcess::processorTime()
{
    const pid_t group = processGroup();
    qint64 ticks = 0;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (group == 0 || !entry.front().isDigit() || !stat.open(QIODevice::ReadOnly))
            continue;
        // After the command name: state, ppid, pgrp, ... utime and stime are the 12th and 13th.
        const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
        if (fields.size() > 12 && fields[2].toInt() == group)
            ticks += fields[11].toLongLong() + fields[12].toLongLong();
    }
    return ticks;
}

bool OfficeProcess::isRunning()
{
    return processGroup() != 0;
}

} // namespace tablornis
