/*
 * Reads one folder's entries with opendir and readdir, marking which ones are folders and which
 * names are valid UTF-8. It then sorts them so the listing has the same order on every run.
 */
#include "folder_entries.h"

#include "filelist/file_system_failure.h"
#include "filelist/utf8_names.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace tablornis {

namespace {

bool namesFolder(const QByteArray &folder, const dirent &entry)
{
    // DT_DIR is trusted directly. A link, or a file system that gives no type, needs stat, which
    // follows links so a link to a folder counts as a folder.
    if (entry.d_type == DT_DIR)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat status {};
    const QByteArray path = folder + '/' + entry.d_name;
    return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

std::vector<FolderEntry> ReadFolderEntries(const QString &folder)
{
    const QByteArray native = QFile::encodeName(folder);
    // The handle is closed on every exit, including the throws below.
    const std::unique_ptr<DIR, int (*)(DIR *)> handle(::opendir(native.constData()), &::closedir);
    if (!handle)
        throw FileSystemFailure(errno, folder);

    std::vector<FolderEntry> entries;
    // readdir returns null both at the end and on error, so errno is zeroed before each call and
    // tested afterwards.
    errno = 0;
    while (const dirent *entry = ::readdir(handle.get())) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            entries.push_back({QFile::decodeName(name), namesFolder(native, *entry), IsRepresentableName(name)});
        errno = 0;
    }
    if (errno != 0)
        throw FileSystemFailure(errno, folder);

    std::sort(entries.begin(), entries.end(), [](const FolderEntry &a, const FolderEntry &b) {
        // Case is ignored first, then an exact comparison breaks ties, so "B", "a", "A" sort to
        // "A", "a", "B".
        const int folded = a.name.compare(b.name, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
    return entries;
}

} // namespace tablornis
