/*
 * Builds a failure's message from an errno value and the path. The number is kept so callers can
 * test for permission or missing-path errors.
 */
#include "file_system_failure.h"

#include <cerrno>
#include <cstring>

namespace tablornis {

namespace {

QString describe(int errorNumber, const QString &path)
{
    QString text;
    switch (errorNumber) {
    // These two numbers share a text, matching what permissionDenied groups.
    case EACCES:
    case EPERM:
        text = QStringLiteral("Permission denied");
        break;
    case ENOENT:
    case ENOTDIR:
        text = QStringLiteral("Path not found");
        break;
    default:
        // Any other number uses the C library's text, so ENOENT on "/x" reads "Path not found: /x"
        // but EIO reads the system wording.
        text = QString::fromLocal8Bit(std::strerror(errorNumber));
    }
    return text + QStringLiteral(": ") + path;
}

} // namespace

FileSystemFailure::FileSystemFailure(int errorNumber, const QString &path)
    : Failure(describe(errorNumber, path)), m_errorNumber(errorNumber)
{
}

bool FileSystemFailure::permissionDenied() const
{
    return m_errorNumber == EACCES || m_errorNumber == EPERM;
}

bool FileSystemFailure::pathNotFound() const
{
    return m_errorNumber == ENOENT || m_errorNumber == ENOTDIR;
}

} // namespace tablornis
