/*
 * Lists the files of one folder that are not folders, have names that survive text decoding, match
 * some pattern and can be opened by full path. The names collect in a vector that grows in fixed
 * steps.
 */
#include "folder_listing.h"

#include "filelist/file_admission.h"
#include "filelist/file_system_failure.h"
#include "filelist/folder_entries.h"
#include "filelist/wildcard.h"

#include <QDir>

#include <algorithm>
#include <vector>

namespace tablornis {

namespace {

constexpr std::size_t initialSlots = 100;
constexpr std::size_t slotsPerGrowth = 50;

// A missing folder reads as empty; any other read failure goes on to the caller.
std::vector<FolderEntry> entriesOf(const QString &folder)
{
    try {
        return ReadFolderEntries(folder);
    } catch (const FileSystemFailure &failure) {
        if (failure.pathNotFound())
            return {};
        throw;
    }
}

} // namespace

QStringList ListFolderFiles(const QString &folder, const QStringList &patterns)
{
    const QString prefix = folder.endsWith(QDir::separator()) ? folder : folder + QDir::separator();
    std::vector<QString> names(initialSlots);
    std::size_t count = 0;
    for (const FolderEntry &entry : entriesOf(prefix)) {
        // A name that is not valid UTF-8, decoded, names nothing or another file.
        const auto matches = [&](const QString &pattern) { return MatchesWildcard(entry.name, pattern); };
        // With no patterns, none_of holds for every entry, so nothing is listed.
        if (entry.isFolder || !entry.representable || std::none_of(patterns.begin(), patterns.end(), matches))
            continue;
        if (!IsOpenableFile(prefix + entry.name))
            continue;
        // With 130 matches, the 101st grows the vector to 150 slots, and the resize after the loop
        // cuts it to 130.
        if (++count > names.size())
            names.resize(names.size() + slotsPerGrowth);
        names[count - 1] = entry.name;
    }
    names.resize(count);
    return QStringList(names.begin(), names.end());
}

} // namespace tablornis
