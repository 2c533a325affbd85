#pragma once

#include <QString>

namespace tablornis {

// A document being stored. The office writes it in a folder of its own
// private profile, so that whatever it leaves when it is ended in the middle
// (its temporary "lu….tmp" file, its lock file) goes with that profile and
// never stays beside the documents; the document takes its own name only
// once it is whole, by a rename. Across file systems it is copied first to a
// hidden name beside its place (".<name>.part-<random>") and renamed from
// there. What was not moved into place goes with this object.
class PartialDocument {
public:
    // Also removes the hidden copies of earlier stores of the same document
    // that no process holds open (a run that was killed left them).
    PartialDocument(QString target, const QString &storeFolder);
    ~PartialDocument();
    PartialDocument(const PartialDocument &) = delete;
    PartialDocument &operator=(const PartialDocument &) = delete;

    // Where the office stores it.
    const QString &path() const { return m_stored; }
    // Written to the disk, then renamed into place over any earlier
    // document; false when that failed.
    bool moveIntoPlace();

private:
    bool copyBesideTarget();

    QString m_target;
    QString m_stored;
    QString m_part; // the hidden copy beside the target, once one is made
    bool m_moved = false;
};

} // namespace tablornis
