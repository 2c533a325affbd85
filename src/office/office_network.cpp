/*
 * Gives the office child its own network namespace between fork and exec. It tries that namespace
 * directly first, and otherwise inside a new user namespace, whose id maps are built in the
 * parent. The child uses only raw system calls.
 */
#include "office_network.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace tablornis {

namespace {

bool writeFile(const char *path, const QByteArray &text)
{
    const int file = ::open(path, O_WRONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    const bool written = ::write(file, text.constData(), static_cast<size_t>(text.size())) == text.size();
    ::close(file);
    return written;
}

} // namespace

void sayInChild(const char *line)
{
    size_t length = 0;
    while (line[length] != '\0')
        ++length;
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, length);
}

// Each map ties one id to itself: uid 1000 gives "1000 1000 1", the same id inside as outside, one
// id long.
NetworkIsolation::NetworkIsolation()
    : m_uidMap(QByteArray::number(::getuid()) + ' ' + QByteArray::number(::getuid()) + " 1\n"),
      m_gidMap(QByteArray::number(::getgid()) + ' ' + QByteArray::number(::getgid()) + " 1\n")
{
}

bool NetworkIsolation::isolate() const
{
    if (::unshare(CLONE_NEWNET) == 0)
        return true;
    // In one call the kernel makes the user namespace first, and that namespace grants the right
    // to make the network one.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
        sayInChild("tablornis: the office runs with the machine's network: no network namespace can be made here.\n");
        return false;
    }
    // Unmapped, the office would run as the overflow user and name its pipe after it.
    if (!writeFile("/proc/self/setgroups", "deny") || !writeFile("/proc/self/uid_map", m_uidMap)
        || !writeFile("/proc/self/gid_map", m_gidMap)) {
        // The child exits with 126 on any failed write, so it never starts with unmapped ids.
        sayInChild("tablornis: the office's user namespace could not keep its user; it is not started.\n");
        ::_exit(126);
    }
    return true;
}

} // namespace tablornis
