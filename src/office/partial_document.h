#pragma once

#include <QString>

namespace tablornis {

// A document being stored: the office writes it under a hidden name beside
// its place (".<name>.part-<random>"), and it takes its own name only once
// it is whole, so that an office ended in the middle of the store leaves no
// part of it under that name. The hidden file goes with this object unless
// it was moved into place.
class PartialDocument {
public:
    // Also removes the hidden files of earlier stores of the same document
    // that no process holds open (a run that was killed left them).
    explicit PartialDocument(QString target);
    ~PartialDocument();
    PartialDocument(const PartialDocument &) = delete;
    PartialDocument &operator=(const PartialDocument &) = delete;

    // Where the office stores it.
    const QString &path() const { return m_part; }
    // Written to the disk, then renamed into place over any earlier
    // document; false when either failed (errno tells why).
    bool moveIntoPlace();

private:
    QString m_target;
    QString m_part;
    bool m_moved = false;
};

} // namespace tablornis
