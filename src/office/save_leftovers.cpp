/*
 * Notes the "lu*.tmp" files in a folder at construction, and later removes only those that were
 * not there then. One way of removing also spares any file that a process holds open, judged by
 * the open-file links under /proc.
 */
#include "save_leftovers.h"

#include <QDir>
#include <QFile>

namespace tablornis {

SaveLeftovers::SaveLeftovers(QString folder) : m_folder(std::move(folder)), m_before(current()) {}

QStringList SaveLeftovers::current() const
{
    // Names only, relative to the folder; Hidden lists the matching dot-named files as well.
    return QDir(m_folder).entryList({QStringLiteral("lu*.tmp")}, QDir::Files | QDir::Hidden);
}

void SaveLeftovers::removeNew() const
{
    QDir folder(m_folder);
    for (const QString &name : current())
        if (!m_before.contains(name))
            folder.remove(name);
}

QSet<QString> filesHeldOpen()
{
    QSet<QString> held;
    const QDir processes(QStringLiteral("/proc"));
    for (const QString &process : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir fds(processes.filePath(process) + QStringLiteral("/fd"));
        for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot))
            held << QFile::symLinkTarget(fds.filePath(fd));
    }
    return held;
}

void SaveLeftovers::removeNewUnheld() const
{
    // /proc is scanned once per call, before the folder is listed.
    const QSet<QString> held = filesHeldOpen();
    QDir folder(m_folder);
    for (const QString &name : current())
        if (!m_before.contains(name) && !held.contains(folder.absoluteFilePath(name)))
            folder.remove(name);
}

} // namespace tablornis
