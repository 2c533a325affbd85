/*
 * Handles files dropped on the list. The data is accepted only when every URL is a local file, and
 * the URLs become paths in their given order. Each path is then appended under one trap. A plain
 * file is appended directly, and a folder is expanded through the subfolder walk and
 * AppendFolderFiles.
 */
#include "drop_handling.h"

#include "filelist/file_attributes.h"
#include "filelist/file_list_view.h"
#include "filelist/folder_files.h"
#include "filelist/folder_walk.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>

namespace tablornis {

namespace {

// Passed to the trap as the place its reports name.
const QString location = QStringLiteral("Quenlora2021/08/31.Form1.ListView1_OLEDragDrop");

} // namespace

bool AcceptsDroppedFiles(const QMimeData *data)
{
    // One non-local URL among many refuses the whole drop, not just that item.
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return false;
    for (const QUrl &url : data->urls())
        if (!url.isLocalFile())
            return false;
    return true;
}

QStringList DroppedPaths(const QMimeData *data)
{
    QStringList paths;
    for (const QUrl &url : data->urls())
        paths << url.toLocalFile();
    return paths;
}

void AppendDroppedPaths(FileListView &list, const QStringList &paths, ErrorReporter &errors)
{
    Trap t(errors, location);
    for (const QString &path : paths) {
        bool isFolder = false;
        // FileAttributes throws for a path it cannot stat, so the step fails and the loop skips
        // that path.
        if (!t.step(100, [&] { isFolder = (FileAttributes(path) & attribute::directory) != 0; }))
            continue; // it cannot be examined: go on with the next
        if (!isFolder) {
            t.step(102, [&] { list.append(path); });
            continue;
        }
        QStringList folders;
        // The trailing separator is needed because AppendFolderFiles chops one character off each
        // folder entry.
        t.step(114, [&] { folders = QStringList{path + QDir::separator()}; });
        t.step(116, [&] { GetSubDirectories2016(folders, true, errors); });
        // "*.*" is passed as the only pattern, so the admission checks decide which files are
        // kept.
        AppendFolderFiles(t, [&](const QString &path) { list.append(path); }, folders, {QStringLiteral("*.*")});
    }
}

} // namespace tablornis
