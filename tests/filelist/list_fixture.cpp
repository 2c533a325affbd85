/*
 * Implements the test helpers. Tree builds files, folders, links and raw-named files in its
 * temporary folder, and removes them all at the end after restoring the permissions it took.
 * OrdinaryUser gives up root's effective user id for as long as it lives. ListTest points
 * user-scope settings at its own temporary folder and reads the list's texts back by position.
 */
#include "list_fixture.h"

#include <QDir>
#include <QSettings>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tablornis::testing {

namespace {
// The effective user id taken while an OrdinaryUser lives.
constexpr uid_t nobody = 65534;
}

Tree::Tree()
{
    // Readable by everyone, so that an ordinary user can walk it.
    QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ReadOther | QFile::ExeOther
                                            | QFile::ReadGroup | QFile::ExeGroup);
}

Tree::~Tree()
{
    // Owner rights come back first so that nftw can enter locked folders and remove what they
    // hold.
    for (const QString &folder : m_locked)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // By raw names: QDir cannot reach a name that is not valid UTF-8.
    ::nftw(QFile::encodeName(m_dir.path()).constData(),
           [](const char *entry, const struct stat *, int, FTW *) { return ::remove(entry); }, 16, FTW_DEPTH | FTW_PHYS);
}

QString Tree::path(const QString &relative) const
{
    return relative.isEmpty() ? m_dir.path() : m_dir.filePath(relative);
}

QString Tree::file(const QString &relative, QFile::Permissions permissions)
{
    const QString full = path(relative);
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(full);
    file.write("x");
    file.close();
    // Permissions are set after writing, so a read-only file still gets its content.
    QFile::setPermissions(full, permissions);
    return full;
}

QString Tree::folder(const QString &relative)
{
    const QString full = path(relative);
    EXPECT_TRUE(QDir().mkpath(full)) << qPrintable(full);
    return full;
}

QString Tree::link(const QString &relative, const QString &target)
{
    const QString full = path(relative);
    EXPECT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(full).constData()), 0);
    return full;
}

void Tree::rawFile(const QByteArray &relative)
{
    const QByteArray full = QFile::encodeName(path()) + '/' + relative;
    // The search starts at index 1 to skip the leading slash. Each prefix up to a slash is made as
    // a folder, and one that already exists just fails quietly.
    for (qsizetype slash = full.indexOf('/', 1); slash >= 0; slash = full.indexOf('/', slash + 1))
        ::mkdir(full.left(slash).constData(), 0755);
    // O_EXCL makes the call fail if the name already exists.
    const int handle = ::open(full.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    EXPECT_GE(handle, 0) << full.toHex().constData();
    ::close(handle);
}

QString Tree::lock(const QString &relative)
{
    const QString full = folder(relative);
    QFile::setPermissions(full, {});
    // Latest first, so that a folder locked after one inside it is opened before the inner one is
    // reached.
    m_locked.prepend(full);
    return full;
}

OrdinaryUser::OrdinaryUser()
{
    // Only root switches; for any other user, folder permissions already apply.
    if (::geteuid() == 0) {
        m_wasRoot = true;
        EXPECT_EQ(::seteuid(nobody), 0);
    }
}

OrdinaryUser::~OrdinaryUser()
{
    if (m_wasRoot) {
        EXPECT_EQ(::seteuid(0), 0);
    }
}

ListTest::ListTest()
{
    // Each fixture writes its settings into its own folder, so tests never see each other's
    // settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config.path());
}

QStringList ListTest::items() const
{
    QStringList texts;
    // Positions start at 1 and run to count().
    for (int position = 1; position <= list.count(); ++position)
        texts << list.text(position);
    return texts;
}

} // namespace tablornis::testing
