#include "office_files.h"

#include "office/office_leftovers.h"
#include "office/office_network.h"
#include "office/temp_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tablornis {

namespace {

using Access = __u64;

constexpr Access executing = LANDLOCK_ACCESS_FS_EXECUTE;
constexpr Access reading = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
constexpr Access writing = LANDLOCK_ACCESS_FS_WRITE_FILE;
// Every right of the first version, and those of later ones the kernel knows:
// moving files between folders (2) and truncating them (3).
constexpr Access firstVersion = (1ULL << 13) - 1;
constexpr Access refer = 1ULL << 13;
constexpr Access truncating = 1ULL << 14;

int landlockVersion()
{
    const long version = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return version < 0 ? 0 : static_cast<int>(version);
}

Access handledRights(int version)
{
    return firstVersion | (version >= 2 ? refer : 0) | (version >= 3 ? truncating : 0);
}

void allow(int ruleset, const QString &folder, Access access)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return; // not on this machine: nothing to see there
    landlock_path_beneath_attr rule{};
    rule.allowed_access = access;
    rule.parent_fd = fd;
    ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
    ::close(fd);
}

// The folder of a user's own that the variable names, or HOME's default.
QString userFolder(const char *variable, const QString &underHome)
{
    const QString set = qEnvironmentVariable(variable);
    return set.isEmpty() ? QDir::homePath() + QLatin1Char('/') + underHome : set;
}

} // namespace

FileConfinement::FileConfinement(const QString &soffice, const QString &profileDir, const QString &sourcesDir,
                                 const QStringList &shared)
{
    const int version = landlockVersion();
    if (version < 1)
        return;
    const Access all = handledRights(version);
    landlock_ruleset_attr attributes{};
    attributes.handled_access_fs = all;
    m_ruleset = static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0));
    if (m_ruleset < 0)
        return;

    // The installation (also one under /opt, and its extensions, which a
    // distribution keeps under /var) and the system's programs, libraries,
    // settings and fonts; what the kernel tells of processes.
    const QDir installation(QFileInfo(QFileInfo(soffice).canonicalFilePath()).dir().absoluteFilePath(QStringLiteral("..")));
    for (const QString &folder : {installation.path(), QFileInfo(installation.filePath(QStringLiteral("share/prereg/bundled"))).canonicalFilePath(),
                                  QFileInfo(installation.filePath(QStringLiteral("share/uno_packages/cache"))).canonicalFilePath(),
                                  QStringLiteral("/usr"), QStringLiteral("/bin"), QStringLiteral("/sbin"), QStringLiteral("/lib"),
                                  QStringLiteral("/lib32"), QStringLiteral("/lib64"), QStringLiteral("/libx32"), QStringLiteral("/etc")})
        allow(m_ruleset, folder, reading | executing);
    for (const QString &folder : {QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/var/cache/fontconfig"),
                                  userFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/fonts"),
                                  QDir::homePath() + QStringLiteral("/.fonts"),
                                  userFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/fontconfig")})
        allow(m_ruleset, folder, reading);
    allow(m_ruleset, QStringLiteral("/dev"), reading | writing);
    // Its pipes: sockets it makes and removes there (one on a new profile
    // starts again, and finds the socket of its first start), nothing it reads.
    allow(m_ruleset, officePipeFolder(), LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_REMOVE_FILE);
    // The files it converts, to read only: a hard link to the user's file is
    // never written through.
    if (!sourcesDir.isEmpty() && QDir().mkpath(sourcesDir))
        allow(m_ruleset, sourcesDir, reading);
    // Its profile, with its temporary files and the documents it stores;
    // fontconfig's cache, made here as fontconfig itself would (without one
    // it says so at every start and keeps nothing of what it scanned).
    const QString fontCache = userFolder("XDG_CACHE_HOME", QStringLiteral(".cache")) + QStringLiteral("/fontconfig");
    QDir().mkpath(fontCache);
    QDir().mkpath(profileDir);
    for (const QString &folder : QStringList{profileDir, QStringLiteral("/dev/shm"), fontCache} + shared)
        allow(m_ruleset, folder, all);
}

FileConfinement::~FileConfinement()
{
    if (m_ruleset >= 0)
        ::close(m_ruleset);
}

bool FileConfinement::confine() const
{
    if (m_ruleset < 0) {
        sayInChild("tablornis: the office sees every file its user may: this kernel has no Landlock.\n");
        return false;
    }
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::syscall(SYS_landlock_restrict_self, m_ruleset, 0) != 0) {
        sayInChild("tablornis: the office sees every file its user may: its files could not be confined here.\n");
        return false;
    }
    return true;
}

} // namespace tablornis
