/*
 * Stores a document under a random name in a store folder, then moves it to its target by a
 * rename. When that rename crosses file systems, it first copies the document to a hidden file
 * beside the target and renames that instead. The constructor clears hidden copies left by earlier
 * stores of the same target that no process holds open, then picks the stored name, keeping the
 * target's suffix. The destructor removes the stored file and any hidden copy that was not moved.
 */
#include "partial_document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace tablornis {

namespace {

QString partPrefix(const QFileInfo &target)
{
    // For a target "report.ods" the prefix is ".report.ods.part-". The constructor's wildcard and
    // copyBesideTarget share it, so stale copies of the same target are found by name.
    return QLatin1Char('.') + target.fileName() + QStringLiteral(".part-");
}

QString randomName()
{
    // A random 32-bit number written in base 36, at most seven characters.
    return QString::number(QRandomGenerator::global()->generate(), 36);
}

// The files that some process on this machine holds open, by absolute path.
QSet<QString> filesHeldOpen()
{
    QSet<QString> held;
    const QDir processes(QStringLiteral("/proc"));
    // Entries here that are not processes, and fd folders that cannot be read, list nothing and
    // add no paths.
    for (const QString &process : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir fds(processes.filePath(process) + QStringLiteral("/fd"));
        // The fd entries are symbolic links, which only QDir::System lists; their targets are the
        // open files' paths.
        for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot))
            held << QFile::symLinkTarget(fds.filePath(fd));
    }
    return held;
}

// The data reaches the disk before the name does: a machine that goes down
// right after the rename finds the document whole, or not at all.
bool syncToDisk(const QString &path)
{
    // fsync needs a descriptor, and a read-only one is enough to flush the file's data.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    // close may overwrite errno, so the value from fsync is restored for the caller.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return synced;
}

bool renameFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

PartialDocument::PartialDocument(QString target, const QString &storeFolder) : m_target(std::move(target))
{
    const QFileInfo info(m_target);
    const QDir folder = info.absoluteDir();
    // The names start with a dot, so QDir::Hidden is needed to list them.
    const QStringList stale = folder.entryList({partPrefix(info) + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    if (!stale.isEmpty()) {
        // /proc is read only when there is something stale to check.
        const QSet<QString> held = filesHeldOpen();
        for (const QString &name : stale)
            if (!held.contains(folder.absoluteFilePath(name)))
                QFile::remove(folder.absoluteFilePath(name));
    }
    QDir().mkpath(storeFolder);
    // For a target "x/report.ods" this gives a name such as "<store>/k3f9a2.ods".
    m_stored = QDir(storeFolder).absoluteFilePath(randomName() + QLatin1Char('.') + info.suffix());
}

PartialDocument::~PartialDocument()
{
    // Always attempted; after a successful rename the name no longer exists and the ignored result
    // is false.
    QFile::remove(m_stored);
    if (!m_moved && !m_part.isEmpty())
        QFile::remove(m_part);
}

bool PartialDocument::moveIntoPlace()
{
    if (!syncToDisk(m_stored))
        return false;
    // On one file system the rename replaces an earlier document in one step.
    if (renameFile(m_stored, m_target))
        m_moved = true;
    else if (errno == EXDEV)
        m_moved = copyBesideTarget() && renameFile(m_part, m_target);
    return m_moved;
}

// The rename that puts it in place stays within the target's file system.
bool PartialDocument::copyBesideTarget()
{
    const QFileInfo info(m_target);
    // m_part is set before anything is opened, so the destructor removes a partial copy when
    // copying fails.
    m_part = info.absoluteDir().absoluteFilePath(partPrefix(info) + randomName());
    QFile from(m_stored);
    QFile to(m_part);
    // NewOnly refuses a file that already exists under this name, rather than writing into it.
    if (!from.open(QIODevice::ReadOnly) || !to.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // Reads 1 MiB at a time until a read returns nothing, at the end or on an error; the error is
    // checked after the loop.
    for (QByteArray chunk; !(chunk = from.read(1 << 20)).isEmpty();)
        if (to.write(chunk) != chunk.size())
            return false;
    // flush hands Qt's buffer to the descriptor first, so that fsync covers all the written bytes.
    if (from.error() != QFileDevice::NoError || !to.flush() || ::fsync(to.handle()) != 0)
        return false;
    return true;
}

} // namespace tablornis
