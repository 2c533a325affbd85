/*
 * Checks that names survive Qt's file-name encoding both ways: bytes to text to bytes, and text to
 * bytes to text.
 */
#include "utf8_names.h"

#include <QFile>

namespace tablornis {

bool IsRepresentableName(const QByteArray &nativeName)
{
    return QFile::encodeName(QFile::decodeName(nativeName)) == nativeName;
}

bool IsRepresentablePath(const QString &path)
{
    return QFile::decodeName(QFile::encodeName(path)) == path;
}

} // namespace tablornis
