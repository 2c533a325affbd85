#pragma once

#include <QString>
#include <QStringList>

namespace tablornis {

// What an office may see of the file system: its installation and the
// system's files (read), its private folders, and nothing of the user's.
// A file it converts is handed to it in its sources folder, and a document
// it stores is moved into place by us, so a file that names others beside
// it (an object linked to a file, a picture) finds nothing there.
// Made with Landlock before fork; applied in the child before exec.
class FileConfinement {
public:
    // The office's profile, the folder the files it converts are handed to
    // it in (none: no such folder; both are made here), and `shared` folders
    // it may also read and write (none for a conversion: tools that make
    // workbooks with the office name theirs).
    FileConfinement(const QString &soffice, const QString &profileDir, const QString &sourcesDir,
                    const QStringList &shared);
    ~FileConfinement();
    FileConfinement(const FileConfinement &) = delete;
    FileConfinement &operator=(const FileConfinement &) = delete;

    // In the child after fork, before exec: async-signal-safe. False where
    // the kernel has no Landlock (older kernels): a line in the office log
    // says so, and the office sees what its user may see.
    bool confine() const;

private:
    int m_ruleset = -1;
};

} // namespace tablornis
