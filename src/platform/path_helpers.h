#pragma once

#include <QDir>
#include <QString>

namespace tablornis {

// Path pieces, cut at the separator (a parameter, so that backslash paths
// can be handled too). Exact, case-sensitive; the other slash is no separator.
QString GetFolderPart(const QString &path, QChar separator = QDir::separator());
QString GetFileNamePart(const QString &path, QChar separator = QDir::separator());
QString StripExtension(const QString &name);
// Doubled separators made single; a leading run becomes exactly two.
QString NormalizeBackslashes(const QString &path, QChar separator = QDir::separator());

bool FolderExists(const QString &path);
bool FileExists(const QString &path);

} // namespace tablornis
