#pragma once

#include <QString>

#include <vector>

namespace tablornis {

struct FolderEntry {
    QString name;
    bool isFolder;      // a folder, or a link to one
    bool representable; // the name's bytes are valid UTF-8, so the name leads back to the entry
};

// The entries of one folder without "." and "..", in name order with case
// ignored, as the file system of the original platform gives them. Throws a
// FileSystemFailure when the folder cannot be read.
std::vector<FolderEntry> ReadFolderEntries(const QString &folder);

} // namespace tablornis
