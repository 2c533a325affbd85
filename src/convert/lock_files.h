#pragma once

#include <QStringList>

namespace tablornis {

// The lock file the office keeps beside an open document.
QString lockFilePath(const QString &documentPath);

// Lock files that appear while one source file is converted. An office that
// was ended leaves them behind; they are removed once the file is done.
class LockFiles {
public:
    // Remembers the document's lock file unless one is there already (someone else's).
    void watch(const QString &documentPath);
    void removeLeftovers();

private:
    QStringList m_appeared;
};

} // namespace tablornis
