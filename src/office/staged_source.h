#pragma once

#include <QString>

namespace tablornis {

// A file to convert, handed to the office in its sources folder under its
// own name, in a folder of its own: a hard link, or a copy where no link
// can be made (another file system, a file of another user). The office
// sees that folder only, so whatever the file names beside it is not there.
// The folder goes with this object.
class StagedSource {
public:
    // Throws Failure, in plain words, when the file cannot be handed over.
    StagedSource(const QString &source, const QString &sourcesFolder);
    ~StagedSource();
    StagedSource(const StagedSource &) = delete;
    StagedSource &operator=(const StagedSource &) = delete;

    // What the office opens.
    const QString &path() const { return m_path; }

private:
    QString m_folder;
    QString m_path;
};

} // namespace tablornis
