/*
 * Finds the office program, works out how much memory each office may map, chooses the folder that
 * profiles and the log live in, and assembles a setup for each new office. findSoffice tries the
 * environment override, then the search path, then a fixed install folder, then folders under
 * /opt. officeCache is worked out once; when it falls back to a temporary folder, that folder is
 * held by a file-scope pointer so removeTemporaryCache can delete it later. forThisCopy sweeps the
 * offices of killed copies once per process before it hands out the first profile.
 */
#include "office_setup.h"

#include "office/office_pipe.h"
#include "office/office_process.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace tablornis {

namespace {

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString officeLogFile(const QString &cacheFolder)
{
    return cacheFolder + QStringLiteral("/office.log");
}

QString findSoffice()
{
    // An override that is set but not executable gives an empty path instead of falling back to
    // the search, so the office then counts as not installed.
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
    // Folders whose names sort later are tried first.
    for (const QString &entry : opt.entryList({QStringLiteral("libreoffice*")}, QDir::Dirs, QDir::Name | QDir::Reversed)) {
        const QString candidate = opt.filePath(entry + QStringLiteral("/program/soffice"));
        if (isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

qint64 memoryShare(qint64 machineBytes, int offices)
{
    // Example: with 16 GB and one office, min(8, 12) gives 8 GB; with three offices, min(8, 4)
    // gives 4 GB. A count of zero or less is treated as one.
    return std::min(machineBytes / 2, machineBytes / 4 * 3 / std::max(1, offices));
}

namespace {

qint64 memoryLimitFromEnvironment(int offices)
{
    bool ok = false;
    // A value that is not a number, or is zero or negative, falls back to the machine's share.
    const qint64 megabytes = qEnvironmentVariableIntValue("TABLORNIS_OFFICE_MEMORY_MB", &ok);
    if (ok && megabytes > 0)
        return megabytes * 1024 * 1024;
    return memoryShare(static_cast<qint64>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE), offices);
}

bool isWritableFolder(const QString &folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    // Only a file actually made there proves the folder writable; the probe is removed when it
    // goes out of scope.
    QTemporaryFile probe(folder + QStringLiteral("/.probe-XXXXXX"));
    return probe.open();
}

} // namespace

namespace {

// The temporary cache folder, once one serves.
std::unique_ptr<QTemporaryDir> fallback;

} // namespace

const OfficeCache &officeCache()
{
    static const OfficeCache cache = [] {
        const QString standard = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (isWritableFolder(standard))
            return OfficeCache{standard, {}};
        const QString problem = QStringLiteral("the cache folder \"%1\" cannot be made or written").arg(standard);
        // The temporary folder is removed when its QTemporaryDir is destroyed, so it is kept in
        // the file-scope pointer rather than in the lambda.
        fallback = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tablornis-cache-XXXXXX"));
        if (!fallback->isValid())
            return OfficeCache{{}, problem + QStringLiteral(", nor a temporary folder in \"%1\"").arg(QDir::tempPath())};
        return OfficeCache{fallback->path(),
                           problem + QStringLiteral("; the temporary folder \"%1\" is used instead").arg(fallback->path())};
    }();
    return cache;
}

void removeTemporaryCache()
{
    if (fallback)
        fallback->remove();
}

OfficeSetup OfficeSetup::forThisCopy(int offices)
{
    static std::atomic<int> serial{0};
    const QString cache = officeCache().folder;
    static std::once_flag sweep;
    // The sweep runs before the first profile is handed out, and only once per process, even when
    // several threads call this at once.
    std::call_once(sweep, [&] { OfficeProcess::endAbandonedOffices(cache + QStringLiteral("/offices")); });
    // Example: process 4321 gets "4321-0" on its first call and "4321-1" on its second, so no two
    // offices of one process share a profile.
    const QString instance = QStringLiteral("%1-%2").arg(getpid()).arg(serial++);
    OfficeSetup setup;
    setup.soffice = findSoffice();
    setup.templateDir = cache + QStringLiteral("/office-profile");
    setup.profileDir = cache + QStringLiteral("/offices/") + instance;
    setup.pipeName = drawPipeName();
    setup.memoryLimitBytes = memoryLimitFromEnvironment(offices);
    setup.logFile = officeLogFile(cache);
    return setup;
}

} // namespace tablornis
