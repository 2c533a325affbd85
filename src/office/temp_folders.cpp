/*
 * Probes whether folders can take the office's Unix-socket pipes and this program's temporary
 * files. It makes and removes a real probe each time, and turns a failure into a sentence that
 * names the folder and the system's reason.
 */
#include "temp_folders.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tablornis {

namespace {

bool writable(const QString &folder)
{
    // access sets errno when it fails, and socketProblem reports that value.
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

QString quoted(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The reason a socket cannot be made in the folder, or empty.
QString socketProblem(const QString &folder)
{
    if (!writable(folder))
        return errnoText(errno);
    // The process id in the name keeps the probes of concurrent runs apart.
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/.tablornis-probe-%1").arg(::getpid()));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path needs room for the terminating zero, which the zeroed address supplies; on Linux,
    // where sun_path has 108 bytes, a path of 108 bytes or more is refused.
    if (static_cast<size_t>(path.size()) >= sizeof address.sun_path)
        return QStringLiteral("its path is too long for a pipe");
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return errnoText(errno);
    ::unlink(path.constData());
    const int bound = ::bind(probe, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    // Saved before close and unlink can overwrite it.
    const int error = errno;
    ::close(probe);
    ::unlink(path.constData());
    return bound == 0 ? QString() : errnoText(error);
}

} // namespace

QString officePipeFolder()
{
    return writable(QStringLiteral("/tmp")) ? QStringLiteral("/tmp") : QStringLiteral("/var/tmp");
}

QString pipeFolderProblem(const QString &folder, const QString &alternate)
{
    const bool first = writable(folder);
    // The folder is probed when it is writable, or when neither folder is; otherwise the alternate
    // is. For a read-only /tmp and a writable /var/tmp, /var/tmp is probed.
    const QString chosen = first || !writable(alternate) ? folder : alternate;
    const QString problem = socketProblem(chosen);
    if (problem.isEmpty())
        return {};
    QString text = QStringLiteral("LibreOffice cannot make its pipes in %1: %2").arg(quoted(chosen), problem);
    // The alternate's problem is added only when the first folder was the one probed.
    if (chosen == folder)
        if (const QString other = socketProblem(alternate); !other.isEmpty())
            text += QStringLiteral(" (nor in %1: %2)").arg(quoted(alternate), other);
    return text + QStringLiteral("; it needs a folder %1 it can write (in a container, a volume).").arg(quoted(folder));
}

QString programTempFolder()
{
    const QString folder = qEnvironmentVariable("TMPDIR");
    // An unset or empty TMPDIR gives /tmp; cleanPath drops a trailing slash, so "/scratch/"
    // becomes "/scratch".
    return folder.isEmpty() ? QStringLiteral("/tmp") : QDir::cleanPath(folder);
}

QString tempFolderProblem(const QString &folder)
{
    QByteArray name = QFile::encodeName(folder + QStringLiteral("/.tablornis-probe-XXXXXX"));
    // mkstemp fills in the six X's in place and creates the file exclusively, so success proves
    // that a new file can be made there.
    const int probe = ::mkstemp(name.data());
    if (probe >= 0) {
        ::close(probe);
        ::unlink(name.constData());
        return {};
    }
    return QStringLiteral("the temporary folder %1 (TMPDIR) cannot be written: %2").arg(quoted(folder), errnoText(errno));
}

} // namespace tablornis
