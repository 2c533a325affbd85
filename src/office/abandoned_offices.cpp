#include "office/office_leftovers.h"
#include "office/office_pipe.h"
#include "office/office_process.h"
#include "office/office_setup.h"
#include "office/office_start.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <cerrno>
#include <csignal>

namespace tablornis {

namespace {

bool isProcessAlive(pid_t pid)
{
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

} // namespace

void OfficeProcess::endAbandonedOffices(const QString &officesFolder)
{
    const QDir folder(officesFolder);
    for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Named "<pid of the copy>-<serial>-<random>", and beside it the
        // folder its files were handed to it in, with ".sources".
        if (isProcessAlive(name.section(QLatin1Char('-'), 0, 0).toInt()))
            continue;
        const QString profile = folder.filePath(name);
        QFile record(profile + QLatin1Char('/') + pidRecordName);
        const pid_t group = record.open(QIODevice::ReadOnly) ? record.readAll().trimmed().toInt() : 0;
        // Only while that group is still led by an office on this profile.
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(group));
        if (group > 0 && commandLine.open(QIODevice::ReadOnly)
            && commandLine.readAll().contains(QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded).toUtf8()))
            ::killpg(group, SIGKILL);
        // A killed office leaves its sockets.
        removeOfficeSockets(recordedPipeName(profile), profile);
        QDir(profile).removeRecursively();
    }
}

} // namespace tablornis
