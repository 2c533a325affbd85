/*
 * Joins folder paths with file names and appends the admitted files of the walked folders through
 * the caller's callback. Each folder and each file check is a step of the caller's trap.
 */
#include "folder_files.h"

#include "platform/path_helpers.h"
#include "filelist/file_admission.h"
#include "filelist/file_attributes.h"
#include "filelist/folder_listing.h"

#include <QDir>

namespace tablornis {

namespace {

// Hidden plus archive and nothing else: a writable dot-file.
constexpr int writableHiddenFile = attribute::hidden | attribute::archive;

} // namespace

QString NormalizeJoinedPath(const QString &path)
{
    const QChar separator = QDir::separator();
    QString result = NormalizeBackslashes(path, separator);
    // Only the first character of a leading pair is removed: "//a.ods" becomes "/a.ods".
    if (result.startsWith(QString(2, separator)))
        result.remove(0, 1);
    return result;
}

void AppendFolderFiles(Trap &t, const std::function<void(const QString &path)> &append, const QStringList &folders,
                       const QStringList &patterns)
{
    t.step(118, [&] {
        for (const QString &entry : folders) {
            QString folder;
            // Each entry ends in a separator, so one character is dropped before listing.
            t.step(120, [&] { folder = entry.chopped(1); });
            QStringList names;
            t.step(122, [&] { names = ListFolderFiles(folder, patterns); });
            for (const QString &name : names) { // 124
                if (name.startsWith(QLatin1Char('~'))) // 126
                    continue;
                const QString path = folder + QDir::separator() + name; // 128
                // Only the exact value 34 is left out, so a read-only dot-file (35) is still
                // added.
                if (t.test(132, [&] { return IsOpenableFile(path) && FileAttributes(path) != writableHiddenFile; }))
                    t.step(132, [&] { append(NormalizeJoinedPath(path)); });
            } // 134
        }
    });
}

} // namespace tablornis
