#include "partial_document.h"

#include "office/lock_files.h"
#include "office/save_leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace tablornis {

namespace {

QString partPattern(const QFileInfo &target)
{
    return QLatin1Char('.') + target.fileName() + QStringLiteral(".part-");
}

// The data reaches the disk before the name does: a machine that goes down
// right after the rename finds the document whole, or not at all.
bool syncToDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return synced;
}

} // namespace

PartialDocument::PartialDocument(QString target) : m_target(std::move(target))
{
    const QFileInfo info(m_target);
    const QDir folder = info.absoluteDir();
    const QString prefix = partPattern(info);
    const QStringList stale = folder.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    if (!stale.isEmpty()) {
        const QSet<QString> held = filesHeldOpen();
        // With the lock file of an office that held one open when it ended.
        for (const QString &name : stale)
            if (!held.contains(folder.absoluteFilePath(name))) {
                QFile::remove(folder.absoluteFilePath(name));
                QFile::remove(lockFilePath(folder.absoluteFilePath(name)));
            }
    }
    const quint32 random = QRandomGenerator::global()->generate();
    m_part = folder.absoluteFilePath(prefix + QString::number(random, 36));
}

PartialDocument::~PartialDocument()
{
    if (!m_moved)
        QFile::remove(m_part);
}

bool PartialDocument::moveIntoPlace()
{
    m_moved = syncToDisk(m_part)
        && std::rename(QFile::encodeName(m_part).constData(), QFile::encodeName(m_target).constData()) == 0;
    return m_moved;
}

} // namespace tablornis
