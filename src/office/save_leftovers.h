#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace tablornis {

// The temporary files ("lu….tmp") the office writes into a folder while it
// stores a document there. An office ended in the middle of a store leaves
// one behind.
class SaveLeftovers {
public:
    // Notes the ones already in the folder, which are someone else's.
    explicit SaveLeftovers(QString folder);
    // Removes the ones that appeared since.
    void removeNew() const;
    // Removes the ones that appeared since and that no process holds open:
    // an office that still writes one (another job's) keeps it.
    void removeNewUnheld() const;

private:
    QStringList current() const;

    QString m_folder;
    QStringList m_before;
};

// The files that some process on this machine holds open, by absolute path.
QSet<QString> filesHeldOpen();

} // namespace tablornis
