#pragma once

#include <QByteArray>
#include <QString>

namespace tablornis {

// File names are UTF-8, which holds every character. The one name that cannot
// be carried as text is one whose bytes are not valid UTF-8: decoded, it no
// longer leads back to its file.

// Whether a name as the file system gives it decodes and encodes back unchanged.
bool IsRepresentableName(const QByteArray &nativeName);
// Whether a path encodes to bytes that decode back to the same path.
bool IsRepresentablePath(const QString &path);

} // namespace tablornis
