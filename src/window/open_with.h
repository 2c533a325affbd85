#pragma once

#include <QStringList>

namespace tablornis {

class FileListView;

// The paths on the command line, as a file manager's "Open With" hands them
// over: added once the window's event loop runs, each as a file dropped on the
// list on its own (a folder by its files). A relative path is taken from the
// folder the program was started in.
void AddPathsOnceStarted(FileListView &list, const QStringList &arguments);

} // namespace tablornis
