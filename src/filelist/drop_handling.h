#pragma once

#include "platform/trap.h"

#include <QStringList>

class QMimeData;

namespace tablornis {

class FileListView;

// Whether dragged data is a list of local files (text/uri-list); nothing else can be dropped.
bool AcceptsDroppedFiles(const QMimeData *data);
// The local paths of dropped data, in the order the drag source lists them.
QStringList DroppedPaths(const QMimeData *data);

// Appends dropped paths in order: a file as it is, a folder by every file of
// its tree that is admitted. A path that cannot be examined is reported and
// the drop goes on with the next one.
void AppendDroppedPaths(FileListView &list, const QStringList &paths, ErrorReporter &errors);

} // namespace tablornis
