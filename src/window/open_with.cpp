/*
 * Turns command-line arguments into absolute paths at once and adds them to the file list once the
 * event loop runs.
 */
#include "open_with.h"

#include "filelist/file_list_view.h"

#include <QDir>

namespace tablornis {

void AddPathsOnceStarted(FileListView &list, const QStringList &arguments)
{
    QStringList paths;
    for (const QString &argument : arguments)
        paths << QDir::cleanPath(QDir::current().absoluteFilePath(argument));
    // The queued call runs later, so the paths are captured by value, while the list is captured
    // by reference and must still exist then.
    QMetaObject::invokeMethod(
        &list,
        [&list, paths] {
            for (const QString &path : paths)
                list.ListView1_OLEDragDrop({path});
        },
        Qt::QueuedConnection);
}

} // namespace tablornis
