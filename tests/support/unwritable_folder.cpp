/*
 * Makes a folder unwritable for the life of an object. The constructor sets mode 0555 and, when
 * running as root, also sets the Linux immutable flag. The destructor undoes both in reverse
 * order: it clears the flag before restoring 0755, because an immutable inode refuses chmod.
 */
#include "support/unwritable_folder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tablornis::testing {

UnwritableFolder::UnwritableFolder(QString folder) : m_folder(std::move(folder))
{
    EXPECT_EQ(::chmod(QFile::encodeName(m_folder).constData(), 0555), 0);
    if (::geteuid() == 0)
        setImmutable(true);
}

UnwritableFolder::~UnwritableFolder()
{
    if (::geteuid() == 0)
        setImmutable(false);
    ::chmod(QFile::encodeName(m_folder).constData(), 0755);
}

// The current flags are read first so that only the immutable bit changes and every other bit is
// written back as it was.
void UnwritableFolder::setImmutable(bool immutable) const
{
    const int descriptor = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(descriptor, 0) << qPrintable(m_folder);
    int flags = 0;
    EXPECT_EQ(::ioctl(descriptor, FS_IOC_GETFLAGS, &flags), 0);
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    EXPECT_EQ(::ioctl(descriptor, FS_IOC_SETFLAGS, &flags), 0) << "the file system must take the immutable flag";
    ::close(descriptor);
}

} // namespace tablornis::testing
