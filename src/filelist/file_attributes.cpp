/*
 * Turns lstat and stat results into the attribute bit values the program compares. A link is
 * reported by its target's type and write bit, plus the link bit.
 */
#include "file_attributes.h"

#include "filelist/file_system_failure.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace tablornis {

namespace {

QString lastName(const QString &path)
{
    QString trimmed = path;
    // Trailing slashes go before the last name is taken: "/home/.cfg/" gives ".cfg", and "/" stays
    // "/".
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

int FileAttributes(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat own {};
    // An empty path is reported as ENOENT without calling lstat.
    if (path.isEmpty() || ::lstat(native.constData(), &own) != 0)
        throw FileSystemFailure(path.isEmpty() ? ENOENT : errno, path);
    struct stat target = own;
    const bool link = S_ISLNK(own.st_mode);
    // A working link takes its target's mode, so a link to a folder gets the folder bit too.
    if (link && ::stat(native.constData(), &target) != 0)
        target = own; // a dangling link is only a link

    int value = 0;
    // A writable regular dot-file gets hidden plus archive, 2 + 32 = 34.
    if (!(target.st_mode & S_IWUSR))
        value |= attribute::readOnly;
    if (lastName(path).startsWith(QLatin1Char('.')))
        value |= attribute::hidden;
    if (S_ISDIR(target.st_mode))
        value |= attribute::directory;
    else if (S_ISREG(target.st_mode))
        value |= attribute::archive;
    if (link)
        value |= attribute::reparsePoint;
    return value;
}

bool IsRootFolder(const QString &path)
{
    // cleanPath collapses "//" or "/./" to "/", so these count as root too.
    return !path.isEmpty() && QDir::cleanPath(path) == QLatin1String("/");
}

} // namespace tablornis
