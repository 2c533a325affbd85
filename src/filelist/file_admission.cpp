/*
 * Decides which files and subfolder names the listing admits, using POSIX calls on the
 * UTF-8-encoded path.
 */
#include "file_admission.h"

#include "filelist/utf8_names.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tablornis {

bool IsOpenableFile(const QString &path)
{
    if (path.isEmpty() || !IsRepresentablePath(path))
        return false;
    // O_PATH opens without read permission, so a file the user cannot read still counts. Without
    // O_NOFOLLOW, fstat sees a link's target.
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
        const char16_t code = character.unicode();
        // "?" (code 63) lies outside the control ranges, so it is tested on its own.
        if (code < 32 || (code >= 127 && code <= 159) || code == u'?')
            return true;
    }
    return false;
}

bool IsWalkableSubfolderName(const QString &name)
{
    // With size below maxPathLength, a name of 259 characters is walked and one of 260 is not.
    return name.size() < maxPathLength && !HasUnsafeNameChars(name) && !name.contains(QLatin1Char('?'))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace tablornis
