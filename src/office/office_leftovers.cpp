#include "office_leftovers.h"

#include "office/temp_folders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QUrl>

#include <array>
#include <atomic>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace tablornis {

namespace {

// The office names the profile's pipe by the MD5 digest of the profile's
// URL in UTF-16, each byte in hexadecimal without a leading zero.
QString profilePipeName(const QString &profileDir)
{
    const QString url = QUrl::fromLocalFile(profileDir).toString(QUrl::FullyEncoded);
    const QByteArray utf16(reinterpret_cast<const char *>(url.utf16()), url.size() * 2);
    QString hex;
    for (const char byte : QCryptographicHash::hash(utf16, QCryptographicHash::Md5))
        hex += QString::number(static_cast<unsigned char>(byte), 16);
    return QStringLiteral("SingleOfficeIPC_") + hex;
}

bool isUtf8Locale(const QString &name)
{
    const QString lower = name.toLower();
    return lower.contains(QLatin1String("utf-8")) || lower.contains(QLatin1String("utf8"));
}

std::array<std::atomic<pid_t>, 256> runningGroups{};

} // namespace

QString officeSocket(const QString &pipeName)
{
    return officePipeFolder() + QStringLiteral("/OSL_PIPE_%1_").arg(::getuid()) + pipeName;
}

QStringList officeSockets(const QString &pipeName, const QString &profileDir)
{
    return {officeSocket(pipeName), officeSocket(profilePipeName(profileDir))};
}

void removeOfficeSockets(const QString &pipeName, const QString &profileDir)
{
    for (const QString &socket : officeSockets(pipeName, profileDir)) {
        struct stat status = {};
        if (::lstat(QFile::encodeName(socket).constData(), &status) == 0 && S_ISSOCK(status.st_mode)
            && status.st_uid == ::getuid())
            QFile::remove(socket);
    }
}

QString officeSourcesDir(const QString &profileDir)
{
    return profileDir + QStringLiteral(".sources");
}

QString officeTempDir(const QString &profileDir)
{
    return profileDir + QStringLiteral("/tmp");
}

QString officeStoreDir(const QString &profileDir)
{
    return profileDir + QStringLiteral("/store");
}

QStringList officeEnvironment(const QString &profileDir)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), officeTempDir(profileDir));
    // glibc reserves 64 MiB of address space for each thread's malloc arena,
    // which the office's address-space bound counts: with more than two, an
    // office bounded to some hundred MiB ends at random in the middle of a sheet.
    if (!environment.contains(QStringLiteral("MALLOC_ARENA_MAX")))
        environment.insert(QStringLiteral("MALLOC_ARENA_MAX"), QStringLiteral("2"));
    // The locale that decides the character set is the first of these that is set.
    for (const QString &variable : {QStringLiteral("LC_ALL"), QStringLiteral("LC_CTYPE"), QStringLiteral("LANG")}) {
        const QString value = environment.value(variable);
        if (value.isEmpty())
            continue;
        if (!isUtf8Locale(value))
            environment.insert(variable, QStringLiteral("C.UTF-8"));
        return environment.toStringList();
    }
    environment.insert(QStringLiteral("LC_CTYPE"), QStringLiteral("C.UTF-8"));
    return environment.toStringList();
}

void noteOfficeGroup(pid_t group)
{
    for (auto &slot : runningGroups) {
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, group))
            return;
    }
}

void forgetOfficeGroup(pid_t group)
{
    for (auto &slot : runningGroups) {
        pid_t expected = group;
        if (slot.compare_exchange_strong(expected, 0))
            return;
    }
}

void killOfficeGroups()
{
    for (auto &slot : runningGroups)
        if (const pid_t group = slot.load(); group > 0)
            ::killpg(group, SIGKILL);
}

} // namespace tablornis
