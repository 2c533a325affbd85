#pragma once

#include <QStringList>

namespace tablornis {

// The lock file the office keeps beside an open document.
QString lockFilePath(const QString &documentPath);

// Lock files the office may leave behind when it is ended in the middle of
// its work. Only those that appear after they were watched are removed:
// one that was already there belongs to someone else.
class LockFiles {
public:
    void watch(const QString &documentPath);
    void removeLeftovers();

private:
    QStringList m_appeared;
};

} // namespace tablornis
