#include "file_admission.h"

#include "windows1252.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tablornis {

bool IsOpenableFile(const QString &path)
{
    if (path.isEmpty() || !fitsWindows1252(path))
        return false;
    const int handle = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
    if (handle < 0)
        return false;
    struct stat status {};
    const bool regular = ::fstat(handle, &status) == 0 && S_ISREG(status.st_mode);
    ::close(handle);
    return regular;
}

bool HasUnsafeNameChars(const QString &name)
{
    for (QChar character : name) {
        const int code = ansiCode(character);
        if (code < 32 || (code >= 127 && code <= 159) || code == '?')
            return true;
    }
    return false;
}

bool IsWalkableSubfolderName(const QString &name)
{
    return name.size() < maxPathLength && !HasUnsafeNameChars(name) && !name.contains(QLatin1Char('?'))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace tablornis
