#pragma once

#include "platform/trap.h"

#include <QStringList>

#include <functional>

namespace tablornis {

// A path joined from a folder and a name, with doubled separators made single.
// There are no network paths here, so a leading pair is made single too.
QString NormalizeJoinedPath(const QString &path);

// Appends the files of each walked folder (entries end in a separator) that
// match any of the patterns, in folder order: names starting with "~", files that
// cannot be opened and writable hidden files (attribute value 34) are left out.
// Steps 118 to 134 of the trap's procedure.
void AppendFolderFiles(Trap &t, const std::function<void(const QString &path)> &append, const QStringList &folders,
                       const QStringList &patterns);

} // namespace tablornis
