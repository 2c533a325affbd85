/*
 * Names the lock file beside a document, and after the office ends removes only those lock files
 * that were absent when they were watched.
 */
#include "lock_files.h"

#include <QFile>
#include <QFileInfo>

namespace tablornis {

QString lockFilePath(const QString &documentPath)
{
    const QFileInfo document(documentPath);
    // For /a/b.ods this gives /a/.~lock.b.ods#.
    return document.absolutePath() + QStringLiteral("/.~lock.") + document.fileName() + QLatin1Char('#');
}

void LockFiles::watch(const QString &documentPath)
{
    const QString lock = lockFilePath(documentPath);
    if (!QFileInfo::exists(lock))
        m_appeared << lock;
}

void LockFiles::removeLeftovers()
{
    for (const QString &lock : std::as_const(m_appeared))
        QFile::remove(lock);
    m_appeared.clear();
}

} // namespace tablornis
