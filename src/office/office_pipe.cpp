/*
 * Chooses the name of the pipe an office answers on. It draws a random name, checks what already
 * stands at its socket path and redraws until the name is free. It also checks whether an existing
 * socket belongs to this user, and reads back the name recorded in a profile.
 */
#include "office_pipe.h"

#include "office/office_leftovers.h"
#include "platform/failure.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tablornis {

QString drawPipeName()
{
    quint32 bits[4];
    QRandomGenerator::system()->fillRange(bits);
    const QByteArray random(reinterpret_cast<const char *>(bits), sizeof bits);
    return QStringLiteral("tablornis-%1-%2-%3").arg(getuid()).arg(getpid()).arg(QString::fromLatin1(random.toHex()));
}

bool isPipeNameTaken(const QString &pipeName)
{
    struct stat status = {};
    // Any lstat error other than ENOENT, such as no permission, counts as taken, so a name is free
    // only when it surely does not exist.
    return ::lstat(QFile::encodeName(officeSocket(pipeName)).constData(), &status) == 0 || errno != ENOENT;
}

bool isOwnPipe(const QString &pipeName)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(officeSocket(pipeName)).constData(), &status) == 0 && S_ISSOCK(status.st_mode)
        && status.st_uid == ::getuid();
}

QString freePipeName(const QString &first, const PipeNames &names)
{
    QString name = first.isEmpty() ? names() : first;
    // Each draw is new; a run of taken names means something else is wrong.
    for (int draws = 0; isPipeNameTaken(name); ++draws) {
        // The first name and up to 100 redraws are tried. The message names the socket's folder,
        // which is the path without its last part.
        if (draws == 100)
            throw Failure(QStringLiteral("LibreOffice could not be started: no free pipe name in \"%1\".")
                              .arg(officeSocket(name).section(QLatin1Char('/'), 0, -2)));
        name = names();
    }
    return name;
}

QString recordedPipeName(const QString &profileDir)
{
    QFile record(profileDir + QLatin1Char('/') + pipeRecordName);
    return record.open(QIODevice::ReadOnly) ? QString::fromUtf8(record.readAll().trimmed()) : QString();
}

} // namespace tablornis
