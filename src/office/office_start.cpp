/*
 * Builds the office's command line, connects to an office through its named pipe, asks an office
 * to end, opens the office log, and makes a profile template through a whole first start.
 * resolvePipe is the one connection step, and both terminateOffice and makeProfileTemplate go
 * through it. makeProfileTemplate starts a confined office in a ".new" folder and asks it to end
 * until it answers. It then waits for the office to exit and renames the folder into place only
 * when the office answered and ended by itself.
 */
#include "office_start.h"

#include "office/office_files.h"
#include "office/office_leftovers.h"
#include "office/office_network.h"
#include "office/office_pipe.h"
#include "office/uno_runtime.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/lang/DisposedException.hpp>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tablornis {

namespace {

QString profileUrl(const QString &folder)
{
    // Full encoding turns characters such as spaces in the folder path into percent escapes, so
    // the path stays a single argument value.
    return QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
}

} // namespace

QStringList officeArguments(const QString &profileDir, const QString &pipeName)
{
    // The accept string must name the same pipe and object that resolvePipe asks for, or no
    // connection is ever made.
    return {QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--nologo"),
            QStringLiteral("--norestore"), QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"),
            profileUrl(profileDir),
            QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipeName)};
}

css::uno::Reference<css::uno::XComponentContext> resolvePipe(const QString &pipeName)
{
    if (!isOwnPipe(pipeName))
        return {}; // not there yet, or someone else's
    const auto resolver = css::bridge::UnoUrlResolver::create(localUnoContext());
    try {
        const auto remote =
            resolver->resolve(toOUString(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipeName)));
        rememberOfficeBridges();
        css::uno::Reference<css::uno::XComponentContext> context(remote, css::uno::UNO_QUERY);
        // An office that is going down may still take the connection.
        if (!context.is() || !context->getServiceManager().is())
            return {};
        return context;
    } catch (const css::connection::NoConnectException &) {
        return {};
    } catch (const css::lang::DisposedException &) {
        throw;
    } catch (const css::uno::RuntimeException &) {
        // Any other runtime failure counts as no answer, and the caller may try again.
        return {};
    }
}

bool terminateOffice(const QString &pipeName)
{
    try {
        if (const auto context = resolvePipe(pipeName); context.is()) {
            // True means only that the end was asked for; the office may still be running.
            css::frame::Desktop::create(context)->terminate();
            return true;
        }
    } catch (const css::uno::Exception &) {
        // the bridge goes with the office
    }
    return false;
}

int openOfficeLog(const QString &logFile)
{
    if (logFile.isEmpty())
        return -1;
    const QByteArray path = QFile::encodeName(logFile);
    // A log that has grown large starts afresh.
    struct stat status = {};
    // A log larger than 1 MiB is truncated on open. When stat fails (no file yet), nothing is
    // truncated and O_CREAT makes the file.
    const int truncate = ::stat(path.constData(), &status) == 0 && status.st_size > 1024 * 1024 ? O_TRUNC : 0;
    return ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | truncate, 0600);
}

bool makeProfileTemplate(const QString &soffice, const QString &templateDir, const QString &logFile,
                         qint64 memoryLimitBytes, const std::atomic_bool &givenUp)
{
    const QString building = templateDir + QStringLiteral(".new");
    QDir(building).removeRecursively();
    QDir().mkpath(officeTempDir(building));
    const QString pipe = freePipeName(drawPipeName(), drawPipeName);
    QProcess office;
    office.setEnvironment(officeEnvironment(building));
    // The descriptor is opened only to create or truncate the log and is closed at once; QProcess
    // opens the file again by its path for appending.
    if (const int log = openOfficeLog(logFile); log >= 0) {
        ::close(log);
        office.setStandardOutputFile(logFile, QIODevice::Append);
        office.setStandardErrorFile(logFile, QIODevice::Append);
    } else {
        office.setStandardOutputFile(QProcess::nullDevice());
        office.setStandardErrorFile(QProcess::nullDevice());
    }
    // Its own process group, so that it can be ended as a whole, also by a
    // second signal; bounded as the offices that start from its profile.
    const NetworkIsolation isolation;
    const FileConfinement confinement(soffice, building, {}, {});
    const rlim_t memoryLimit = static_cast<rlim_t>(memoryLimitBytes);
    // The modifier runs in the child between fork and exec; the isolation and confinement objects
    // it refers to live until the start is over.
    office.setChildProcessModifier([&isolation, &confinement, memoryLimit] {
        ::setsid();
        isolation.isolate();
        confinement.confine();
        if (memoryLimit > 0) {
            const rlimit limit{memoryLimit, memoryLimit};
            ::setrlimit(RLIMIT_AS, &limit);
        }
    });
    office.start(soffice, officeArguments(building, pipe));
    // setsid makes the child the leader of its own group, so its pid is also its group id; 0 when
    // the start failed.
    const pid_t group = office.waitForStarted() ? static_cast<pid_t>(office.processId()) : 0;
    if (group > 0)
        noteOfficeGroup(group);
    bool answered = false;
    // For up to 60 s, polling every 100 ms, asks the office to end until it answers, stopping
    // early if the office has exited or the work is given up.
    for (const QDeadlineTimer bound(60000); !bound.hasExpired() && !givenUp && office.state() != QProcess::NotRunning;) {
        if (terminateOffice(pipe)) {
            answered = true;
            break;
        }
        office.waitForFinished(100);
    }
    // After that, waits up to 30 s for the office to exit by itself.
    for (const QDeadlineTimer bound(30000); !bound.hasExpired() && !givenUp && office.state() != QProcess::NotRunning;)
        office.waitForFinished(100);
    // An office still running is killed with its whole group, and answered is cleared so that an
    // unfinished profile is thrown away.
    if (office.state() != QProcess::NotRunning) {
        if (group > 0)
            ::killpg(group, SIGKILL);
        office.waitForFinished();
        answered = false;
    }
    if (group > 0)
        forgetOfficeGroup(group);
    // Sockets and temporary files are removed before the rename, so the template holds none of
    // them.
    removeOfficeSockets(pipe, building);
    QDir(officeTempDir(building)).removeRecursively();
    if (answered && QDir().rename(building, templateDir))
        return true;
    // Reached when the office did not answer or the rename failed; the half-made folder is removed
    // so that no copy uses it.
    QDir(building).removeRecursively();
    return false;
}

} // namespace tablornis
