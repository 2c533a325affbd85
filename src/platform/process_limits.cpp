/*
 * Works out the processors and memory this process may use by reading the kernel's text files
 * under a root, so tests can lay out their own tree. It starts from the machine's online
 * processors and MemTotal. Each narrowing source replaces the value only when it is positive and
 * smaller, and records a reason: the processor set, then version 1 and version 2 control group
 * quotas and limits of the process's group and the groups above it. processLimits keeps the result
 * for "/".
 */
#include "process_limits.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <algorithm>
#include <optional>
#include <unistd.h>

namespace tablornis {

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing file reads as empty, which later parses to 0 and so narrows nothing.
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// "0-3,6" counts 5.
int countList(const QByteArray &list)
{
    int count = 0;
    for (const QByteArray &range : list.trimmed().split(',')) {
        // A single number such as "6" splits to one element, so both ends are 6 and it counts 1.
        const QList<QByteArray> ends = range.split('-');
        bool firstOk = false;
        bool lastOk = false;
        const int first = ends.front().toInt(&firstOk);
        const int last = ends.back().toInt(&lastOk);
        // Reversed or unparsable ranges count nothing; an empty list counts 0.
        if (firstOk && lastOk && last >= first)
            count += last - first + 1;
    }
    return count;
}

// The value after "Key:" in a file of such lines (proc/meminfo, proc/self/status).
QByteArray keyValue(const QByteArray &text, const QByteArray &key)
{
    for (const QByteArray &line : text.split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed();
    return {};
}

// mountinfo writes a blank, tab, newline and backslash as \ooo.
QByteArray unescaped(const QByteArray &field)
{
    QByteArray result;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Only a backslash followed by three octal digits is decoded, so "\040" becomes a blank;
        // anything else is copied as it is.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                result += static_cast<char>(code);
                i += 3;
                continue;
            }
        }
        result += field[i];
    }
    return result;
}

// This process's group in one controller's hierarchy (version 1), or in
// the version 2 tree when controller is empty; nothing when it has none.
std::optional<QByteArray> ownGroup(const QString &root, const QByteArray &controller)
{
    std::optional<QByteArray> group;
    for (const QByteArray &line : readFile(root + QStringLiteral("/proc/self/cgroup")).split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() < 3)
            continue;
        // A version 2 line reads "0::/path"; a version 1 line lists its controllers in the second
        // field, as in "4:cpu,cpuacct:/user".
        const bool match = controller.isEmpty() ? fields[0] == "0" && fields[1].isEmpty()
                                                : fields[1].split(',').contains(controller);
        if (match)
            group = line.mid(fields[0].size() + fields[1].size() + 2); // the path may hold a colon
    }
    return group;
}

// The folders that hold this process's group and every group above it, up
// to where the hierarchy is mounted, the process's own first.
QStringList groupFolders(const QString &root, const QByteArray &controller)
{
    const std::optional<QByteArray> group = ownGroup(root, controller);
    if (!group)
        return {};
    for (const QByteArray &line : readFile(root + QStringLiteral("/proc/self/mountinfo")).split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Optional fields come before the "-" separator; fields 3 and 4 are the mount's root and
        // mount point, the type follows the dash and the super options, which name version 1
        // controllers, are two further on.
        const qsizetype dash = fields.indexOf("-");
        if (dash < 5 || dash + 1 >= fields.size())
            continue;
        const QByteArray &type = fields[dash + 1];
        const bool match = controller.isEmpty()
            ? type == "cgroup2"
            : type == "cgroup" && fields.value(dash + 3).split(',').contains(controller);
        if (!match)
            continue;
        const QByteArray mountRoot = unescaped(fields[3]);
        const QString mountPoint = QDir::cleanPath(root + QLatin1Char('/') + QFile::decodeName(unescaped(fields[4])));
        // A group outside the mount's root (another namespace's view) is
        // seen as the mount's root itself.
        QByteArray below;
        // With mount root "/kubepods" and group "/kubepods/a", below is "/a"; a group outside
        // leaves below empty.
        if (mountRoot == "/")
            below = *group;
        else if (*group == mountRoot || group->startsWith(mountRoot + '/'))
            below = group->mid(mountRoot.size());
        QStringList folders;
        for (QString folder = QDir::cleanPath(mountPoint + QLatin1Char('/') + QFile::decodeName(below));;
             folder = folder.left(folder.lastIndexOf(QLatin1Char('/')))) {
            folders.push_back(folder);
            if (folder.size() <= mountPoint.size())
                return folders;
        }
    }
    return {};
}

// The path as this process names it, without the root a test lays out.
QString shown(const QString &root, const QString &path)
{
    // The test root is cut off, so a reason names the path as the process sees it.
    return QDir::cleanPath(root) == QStringLiteral("/") ? path : path.mid(QDir::cleanPath(root).size());
}

struct Narrowed {
    qint64 value = 0;
    QString reason;
};

void narrow(Narrowed &current, qint64 value, const QString &reason)
{
    // Zero, negative and unparsable values leave the current value, and an equal one keeps the
    // earlier reason.
    if (value > 0 && value < current.value)
        current = {value, reason};
}

void narrowProcessors(const QString &root, Narrowed &processors)
{
    const QByteArray allowed = keyValue(readFile(root + QStringLiteral("/proc/self/status")), "Cpus_allowed_list");
    narrow(processors, countList(allowed),
           QStringLiteral("the processor set %1").arg(QString::fromLatin1(allowed)));
    auto quota = [&](const QString &file, qint64 share, qint64 period) {
        // A version 1 quota of -1 (none) and an unreadable file both end here.
        if (share <= 0 || period <= 0)
            return;
        // Rounded up: a quota of 150000 over a period of 100000 gives 2 processors.
        narrow(processors, (share + period - 1) / period,
               QStringLiteral("the control group's processor quota %1 (%2 over %3)")
                   .arg(shown(root, file)).arg(share).arg(period));
    };
    for (const QString &folder : groupFolders(root, "cpu"))
        quota(folder + QStringLiteral("/cpu.cfs_quota_us"), readFile(folder + QStringLiteral("/cpu.cfs_quota_us")).toLongLong(),
              readFile(folder + QStringLiteral("/cpu.cfs_period_us")).toLongLong());
    for (const QString &folder : groupFolders(root, {})) {
        // "max 100000" when there is none
        const QList<QByteArray> max = readFile(folder + QStringLiteral("/cpu.max")).split(' ');
        // "max" parses to 0 and is then ignored by quota.
        if (max.size() == 2)
            quota(folder + QStringLiteral("/cpu.max"), max[0].toLongLong(), max[1].toLongLong());
    }
}

void narrowMemory(const QString &root, Narrowed &memory)
{
    auto limit = [&](const QString &file) {
        // "max", or a number past the machine's memory, when there is none
        narrow(memory, readFile(file).toLongLong(),
               QStringLiteral("the control group's memory limit %1").arg(shown(root, file)));
    };
    for (const QString &folder : groupFolders(root, "memory"))
        limit(folder + QStringLiteral("/memory.limit_in_bytes"));
    for (const QString &folder : groupFolders(root, {}))
        limit(folder + QStringLiteral("/memory.max"));
}

} // namespace

ProcessLimits readProcessLimits(const QString &root)
{
    ProcessLimits limits;
    const int online = countList(readFile(root + QStringLiteral("/sys/devices/system/cpu/online")));
    // Falls back to sysconf when the online list is missing, and never goes below 1.
    limits.machineProcessors = online > 0 ? online : std::max(1, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    Narrowed processors{limits.machineProcessors, {}};
    narrowProcessors(root, processors);
    limits.processors = static_cast<int>(processors.value);
    limits.processorLimit = processors.reason;

    const QByteArray meminfo = readFile(root + QStringLiteral("/proc/meminfo"));
    // meminfo values read "16318812 kB"; the first word is taken as kibibytes.
    auto kilobytes = [&](const QByteArray &key) { return keyValue(meminfo, key).split(' ').front().toLongLong() * 1024; };
    limits.machineBytes = kilobytes("MemTotal");
    if (limits.machineBytes <= 0)
        limits.machineBytes = static_cast<qint64>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
    Narrowed memory{limits.machineBytes, {}};
    narrowMemory(root, memory);
    limits.memoryBytes = memory.value;
    limits.memoryLimit = memory.reason;
    const qint64 available = kilobytes("MemAvailable");
    // Free memory is capped at the narrowed limit; without MemAvailable the machine's memory
    // stands in before that cap.
    limits.availableBytes = std::min(available > 0 ? available : limits.machineBytes, limits.memoryBytes);
    return limits;
}

const ProcessLimits &processLimits()
{
    // Read once on the first call; initialising a function-local static is thread-safe in C++11
    // and later.
    static const ProcessLimits limits = readProcessLimits(QStringLiteral("/"));
    return limits;
}

QString bytesText(qint64 bytes)
{
    constexpr qint64 mebibyte = 1024 * 1024;
    if (bytes >= 1024 * mebibyte)
        return QStringLiteral("%1 GiB").arg(QString::number(static_cast<double>(bytes) / (1024 * mebibyte), 'g', 3));
    return QStringLiteral("%1 MiB").arg(bytes / mebibyte);
}

} // namespace tablornis
