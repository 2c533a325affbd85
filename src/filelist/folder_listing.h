#pragma once

#include <QStringList>

namespace tablornis {

// The bare names of the openable files in one folder (with or without a
// closing separator) that match any of the wildcard patterns, such as "*.ods"
// or "*.*", hidden files included, folders never. A folder that does not exist holds no
// names; one that cannot be read throws a FileSystemFailure.
QStringList ListFolderFiles(const QString &folder, const QStringList &patterns);

} // namespace tablornis
