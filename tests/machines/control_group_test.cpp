// The default number of offices under a control group this test makes
// (in_control_group.sh, as root): a processor quota and a memory limit, as
// a container's or a pod's. The offices the run starts are looked at while
// they run: how many at once, and the address-space bound of each.

#include "commandline/recipe_tree.h"

#include <QRegularExpression>

#include <map>
#include <unistd.h>

using namespace tablornis::testing;

namespace {

// qint64 keeps the byte counts exact: 3072 * mebibyte is 3221225472, above the largest 32-bit int.
constexpr qint64 mebibyte = 1024 * 1024;

// The file that lists the processes of the group `name` made below this
// process's memory group (version 1) or its group (version 2).
QString groupProcesses(const QString &name)
{
    // Version 1 is taken only when a memory hierarchy exists and the unified cgroup.controllers
    // file does not.
    const bool version1 = QFileInfo::exists(QStringLiteral("/sys/fs/cgroup/memory"))
        && !QFileInfo::exists(QStringLiteral("/sys/fs/cgroup/cgroup.controllers"));
    QFile own(QStringLiteral("/proc/self/cgroup"));
    if (!own.open(QIODevice::ReadOnly))
        return {};
    // Each line reads "id:controllers:path"; version 1 takes the line listing "memory", version 2
    // the line with id 0, so "0::/user.slice" gives /sys/fs/cgroup/user.slice/<name>/cgroup.procs.
    for (const QString &line : QString::fromUtf8(own.readAll()).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char(':'));
        if (fields.size() < 3)
            continue;
        if (version1 && fields[1].split(QLatin1Char(',')).contains(QLatin1String("memory")))
            return QStringLiteral("/sys/fs/cgroup/memory%1/%2/cgroup.procs").arg(fields[2], name);
        if (!version1 && fields[0] == QLatin1String("0"))
            return QStringLiteral("/sys/fs/cgroup%1/%2/cgroup.procs").arg(fields[2], name);
    }
    // An empty path makes every open in the polling loop fail, so no office is seen and the bounds
    // check fails.
    return {};
}

// The soft address-space bound of a process, 0 for none.
qint64 addressSpaceBound(const QString &pid)
{
    // -1 means the process could not be read, which the caller skips; it may have ended between
    // listing and reading.
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly))
        return -1;
    for (const QString &line : QString::fromUtf8(limits.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Max address space")))
            return line.mid(26).simplified().split(QLatin1Char(' ')).front().toLongLong();
    return -1;
}

QString processName(const QString &pid)
{
    // comm holds the name cut to 15 characters, enough for "soffice.bin" to match whole.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll().trimmed()) : QString();
}

// One case: the processor quota and memory limit given to the group, the office count expected,
// and the start of the reason after "N offices, ".
struct Sized {
    int processors;
    qint64 memoryBytes;
    int offices;
    const char *because;
};

class ControlGroupTest : public RecipeTreeTest {};

TEST_F(ControlGroupTest, TheOfficesAreSizedToTheGroupsProcessorsAndMemory)
{
    ASSERT_EQ(geteuid(), 0u) << "making a control group needs root";
    constexpr int books = 6;
    for (int number = 1; number <= books; ++number)
        smallBook(QStringLiteral("spreadsheets/book%1.ods").arg(number), number, false);

    // Twice the processors each time: 1 processor in 1536 MiB gives 2 offices, and 2 processors in
    // 3072 MiB give 4.
    for (const Sized &sized : {Sized{1, 1536 * mebibyte, 2, "twice 1 processor (1 of the machine's "},
                               Sized{2, 3072 * mebibyte, 4, "twice 2 processors ("}}) {
        SCOPED_TRACE(sized.processors);
        const QString group = QStringLiteral("tablornis-test-%1-%2").arg(getpid()).arg(sized.processors);
        // The documents folder is emptied so that the second case cannot pass on the first case's
        // output.
        QDir(path(QStringLiteral("documents"))).removeRecursively();
        folder(QStringLiteral("documents"));
        const QString report = path(QStringLiteral("report-%1.jsonl").arg(sized.processors));
        QProcess run;
        run.setProcessEnvironment(environment());
        run.setWorkingDirectory(dir.path());
        // The script takes the group name, processor count and memory bytes, then runs the
        // program's command line inside that group.
        run.start(QStringLiteral(TABLORNIS_MACHINES "/in_control_group.sh"),
                  {group, QString::number(sized.processors), QString::number(sized.memoryBytes),
                   QStringLiteral(TABLORNIS_PROGRAM), QStringLiteral("--convert"), QStringLiteral("--out"),
                   QStringLiteral("documents"), QStringLiteral("--report"), report, QStringLiteral("spreadsheets")});
        ASSERT_TRUE(run.waitForStarted());

        // Every office of the group, seen while the run goes on.
        const QString processes = groupProcesses(group);
        std::map<QString, qint64> bounds; // pid -> address-space bound
        std::size_t atOnce = 0;
        // Polls every 100 ms until the run ends: atOnce keeps the largest count of soffice.bin
        // processes seen in one listing, and bounds keeps the last bound read for each pid.
        while (!run.waitForFinished(100)) {
            QFile list(processes);
            if (!list.open(QIODevice::ReadOnly))
                continue;
            std::size_t running = 0;
            for (const QString &pid : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (processName(pid) == QLatin1String("soffice.bin")) {
                    ++running;
                    if (const qint64 bound = addressSpaceBound(pid); bound >= 0)
                        bounds[pid] = bound;
                }
            atOnce = std::max(atOnce, running);
        }
        const QString errors = QString::fromUtf8(run.readAllStandardError());
        ASSERT_EQ(run.exitCode(), 0) << qPrintable(errors);

        const std::vector<QJsonObject> summaries = records(reportLines(report), "summary");
        ASSERT_EQ(summaries.size(), 1u);
        const QJsonObject summary = summaries.front();
        EXPECT_EQ(summary.value("offices").toInt(), sized.offices);
        const qint64 each = summary.value("office_memory_bytes").toInteger();
        EXPECT_GT(each, 0);
        // For instance, 2 offices within 1536 MiB may take at most 768 MiB each.
        EXPECT_LE(each * sized.offices, sized.memoryBytes);
        const QString reason = summary.value("offices_reason").toString();
        EXPECT_TRUE(reason.startsWith(QStringLiteral("%1 offices, %2").arg(sized.offices).arg(QLatin1String(sized.because))))
            << qPrintable(reason);
        if (sized.processors == 1) {
            // The quota file is version 1's cpu.cfs_quota_us or version 2's cpu.max under the
            // group; 100000 over 100000 is a quota of one full period, one processor.
            EXPECT_TRUE(reason.contains(QRegularExpression(group + QStringLiteral("/cpu\\.(cfs_quota_us|max) \\(100000 over 100000\\)"))))
                << qPrintable(reason);
        }

        // The offices seen ran within their bound, never more at once than the summary says.
        EXPECT_FALSE(bounds.empty());
        // Sampling can only miss offices, never add any, so atOnce is a lower bound of the real
        // peak.
        EXPECT_LE(atOnce, static_cast<std::size_t>(sized.offices));
        for (const auto &[pid, bound] : bounds)
            EXPECT_EQ(bound, each) << "office " << qPrintable(pid);

        // Every document is right.
        for (int number = 1; number <= books; ++number) {
            // Book N becomes bookN_Data.odt; the test expects a four-row first table whose row 2
            // holds 2, "book N" and 2N.
            const QString document = path(QStringLiteral("documents/book%1_Data.odt").arg(number));
            const TextDocumentContent content = readTextDocument(sharedOfficeContext(), document);
            ASSERT_EQ(content.firstTable.size(), 4u) << qPrintable(document);
            EXPECT_EQ(content.firstTable[2], (std::vector<QString>{QStringLiteral("2"), QStringLiteral("book %1").arg(number),
                                                                   QString::number(2 * number)}));
        }
    }
}

} // namespace
