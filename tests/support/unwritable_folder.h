#pragma once

#include <QString>

namespace tablornis::testing {

// While it lives, no one can make a file in the folder: its write permission
// is taken away and, since permissions mean nothing to root, it is also made
// unchangeable (the file system's immutable flag). Both are undone at the end.
class UnwritableFolder {
public:
    explicit UnwritableFolder(QString folder);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder &) = delete;
    UnwritableFolder &operator=(const UnwritableFolder &) = delete;

private:
    void setImmutable(bool immutable) const;

    QString m_folder;
};

} // namespace tablornis::testing
