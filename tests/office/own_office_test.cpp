/*
 * Tests that each running copy of the program, started as its own process, gets an office of its
 * own, and that ending a copy also ends its office and leaves no profile, pipe or lock file
 * behind. A copy's office processes are found in /proc by the text "name=tablornis-<uid>-<copy
 * pid>-" on their command lines. Its profiles are the "<copy pid>-*" folders under the cache
 * folder's "offices", and its sockets are the /tmp entries with that name, together with those
 * recorded in profiles 0 to 3. The fixture writes two-sheet workbooks whose every cell names its
 * copy, file, sheet, row and column, so a document holding another's cells fails the comparison
 * with cellsOf.
 */
#include "convert/conversion_run.h"
#include "office/office_leftovers.h"
#include "office/office_process.h"
#include "office/office_setup.h"
#include "office/uno_runtime.h"
#include "support/collecting_reporter.h"
#include "support/office_fixture.h"
#include "support/scripted_prompts.h"
#include "support/transfer_fixture.h"
#include "support/workbooks.h"

#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

using Grid = std::vector<std::vector<QString>>;

// Cells that name their copy, file, sheet, row and column, so a document
// that holds another copy's or another sheet's cells shows it.
Grid cellsOf(const QString &copy, int file, int sheet)
{
    // Always 4 rows of 3 cells; copy "a", file 2, sheet 1, row 0, column 2 gives "a f2 s1 r0 c2".
    Grid grid;
    for (int row = 0; row < 4; ++row) {
        grid.emplace_back();
        for (int column = 0; column < 3; ++column)
            grid.back().push_back(QStringLiteral("%1 f%2 s%3 r%4 c%5").arg(copy).arg(file).arg(sheet).arg(row).arg(column));
    }
    return grid;
}

// Column letters are 'A' plus the column index and row numbers start at 1, so grid[1][2] is
// written to cell "C2".
SheetData sheetOf(const Grid &grid, const QString &name)
{
    SheetData sheet{name, {}};
    for (size_t row = 0; row < grid.size(); ++row)
        for (size_t column = 0; column < grid[row].size(); ++column)
            sheet.cells.emplace_back(QStringLiteral("%1%2").arg(QChar('A' + int(column))).arg(row + 1), grid[row][column]);
    return sheet;
}

QStringList lockFilesIn(const QString &folder)
{
    // The pattern starts with a dot, so QDir::Hidden is needed for these files to be listed.
    return QDir(folder).entryList({QStringLiteral(".~lock.*")}, QDir::Files | QDir::Hidden);
}

// Processes of an office that the copy with this process id started, zombies aside.
QStringList officeProcessesOf(qint64 copy)
{
    // The trailing dash keeps copy 12 from matching the pipes of copy 123.
    const QByteArray pipe = QStringLiteral("name=tablornis-%1-%2-").arg(getuid()).arg(copy).toUtf8();
    QStringList found;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!commandLine.open(QIODevice::ReadOnly) || !commandLine.readAll().contains(pipe) || !stat.open(QIODevice::ReadOnly))
            continue;
        // The process name in stat sits in parentheses and may itself hold ')', so the state
        // letter is read after the last ')'; "Z" is a zombie and is left out.
        if (stat.readAll().split(')').last().trimmed().left(1) != "Z")
            found << entry;
    }
    return found;
}

// Waits until every process of that office has ended (a zombie has).
bool officeGone(qint64 copy)
{
    for (const QString &process : officeProcessesOf(copy)) {
        // A pidfd turns readable once its process ends; when it cannot be opened, the process has
        // already ended.
        const int handle = static_cast<int>(syscall(SYS_pidfd_open, process.toInt(), 0));
        if (handle < 0)
            continue; // already gone
        pollfd ended{handle, POLLIN, 0};
        // Each process gets up to 30 seconds in turn, so the whole wait can take longer than that
        // for several processes.
        const bool gone = poll(&ended, 1, 30000) == 1;
        close(handle);
        if (!gone)
            return false;
    }
    return true;
}

QString cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

QStringList profilesOf(qint64 copy)
{
    // Profiles are named "<copy pid>-<serial>", and the pattern keeps only this copy's.
    return QDir(cacheFolder() + QStringLiteral("/offices")).entryList({QStringLiteral("%1-*").arg(copy)}, QDir::Dirs);
}

// The pipes in /tmp of the offices that the copy started (it numbers them from 0).
QStringList pipesOf(qint64 copy)
{
    QStringList found;
    const QString pipeNames = QStringLiteral("tablornis-%1-%2-").arg(getuid()).arg(copy);
    // QDir::System is needed so that sockets, which are not plain files, are listed.
    for (const QString &entry : QDir(QStringLiteral("/tmp")).entryList(QDir::System | QDir::AllEntries))
        if (entry.contains(pipeNames))
            found << entry;
    for (int serial = 0; serial < 4; ++serial) {
        const QString instance = QStringLiteral("%1-%2").arg(copy).arg(serial);
        const QString profile = cacheFolder() + QStringLiteral("/offices/") + instance;
        // A profile that is already gone still gets a lookup; only sockets that exist are counted.
        for (const QString &socket : officeSockets(recordedPipeName(profile), profile))
            if (QFileInfo::exists(socket))
                found << socket;
    }
    return found;
}

class OwnOfficeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Writes `files` workbooks of two sheets for one copy; returns their paths.
    QStringList workbooksOf(const QString &copy, int files)
    {
        // A copy's books lie in a folder named after it, such as "a/a1.ods", "a/a2.ods", and are
        // written by the shared test office.
        QDir().mkpath(dir.filePath(copy));
        QStringList paths;
        for (int file = 1; file <= files; ++file) {
            const QString path = dir.filePath(QStringLiteral("%1/%1%2.ods").arg(copy).arg(file));
            writeWorkbook(sharedOfficeContext(), path,
                          {sheetOf(cellsOf(copy, file, 1), QStringLiteral("S1")), sheetOf(cellsOf(copy, file, 2), QStringLiteral("S2"))});
            paths << path;
        }
        return paths;
    }

    QString outFolder(const QString &copy)
    {
        // mkpath succeeds when the folder is already there, so every caller can use this to get
        // the folder.
        const QString folder = dir.filePath(copy + QStringLiteral("-out"));
        QDir().mkpath(folder);
        return folder;
    }

    std::unique_ptr<QProcess> startCopy(const QString &copy, const QStringList &files)
    {
        auto process = std::make_unique<QProcess>();
        // Its error output goes to the test's log; standard output stays readable for the
        // "documents 6" check.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(TABLORNIS_BENCH), QStringList{QStringLiteral("--out"), outFolder(copy)} + files);
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    void expectEveryDocumentHoldsItsOwnSheet(const QString &copy, int files)
    {
        for (int file = 1; file <= files; ++file)
            for (int sheet = 1; sheet <= 2; ++sheet) {
                const QString document = QStringLiteral("%1/%2%3_S%4.odt").arg(outFolder(copy), copy).arg(file).arg(sheet);
                EXPECT_EQ(readTextDocument(sharedOfficeContext(), document).firstTable, cellsOf(copy, file, sheet))
                    << qPrintable(document);
            }
    }

    QTemporaryDir dir;
};

TEST_F(OwnOfficeTest, TwoCopiesAtOnceEachGetTheirOwnCellsAndEndingAThirdDisturbsNeither)
{
    const QStringList a = workbooksOf(QStringLiteral("a"), 3);
    const QStringList b = workbooksOf(QStringLiteral("b"), 3);
    const QStringList c = workbooksOf(QStringLiteral("c"), 3);
    auto copyA = startCopy(QStringLiteral("a"), a);
    auto copyB = startCopy(QStringLiteral("b"), b);
    // Copy c is given its three books twice, six entries in all, so it is still at work when it is
    // ended.
    auto copyC = startCopy(QStringLiteral("c"), c + c);

    // The third copy is ended by a signal in the middle of its first file,
    // once its first document is there.
    const QDeadlineTimer bound(120000);
    // Waits up to 120 seconds, in steps of 20 ms, for c's first output document.
    while (QDir(outFolder(QStringLiteral("c"))).isEmpty() && !bound.hasExpired())
        copyC->waitForReadyRead(20);
    ASSERT_FALSE(QDir(outFolder(QStringLiteral("c"))).isEmpty());
    const qint64 endedCopy = copyC->processId();
    // Checked before the signal, so that officeGone below is not satisfied by an office that never
    // ran.
    ASSERT_FALSE(officeProcessesOf(endedCopy).isEmpty());
    ::kill(static_cast<pid_t>(endedCopy), SIGTERM);
    ASSERT_TRUE(copyC->waitForFinished(30000));
    EXPECT_TRUE(officeGone(endedCopy));
    EXPECT_TRUE(profilesOf(endedCopy).isEmpty());
    EXPECT_TRUE(pipesOf(endedCopy).isEmpty()) << qPrintable(pipesOf(endedCopy).join(' '));

    for (auto *copy : {copyA.get(), copyB.get()}) {
        ASSERT_TRUE(copy->waitForFinished(300000));
        EXPECT_EQ(copy->exitCode(), 0);
        // Three books of two sheets make six documents, and the line must appear exactly once.
        EXPECT_EQ(QString::fromUtf8(copy->readAllStandardOutput()).count(QStringLiteral("documents 6")), 1);
        // Its office's temporary files lived in its profile.
        EXPECT_TRUE(profilesOf(copy->processId()).isEmpty());
        EXPECT_TRUE(pipesOf(copy->processId()).isEmpty()) << qPrintable(pipesOf(copy->processId()).join(' '));
    }
    expectEveryDocumentHoldsItsOwnSheet(QStringLiteral("a"), 3);
    expectEveryDocumentHoldsItsOwnSheet(QStringLiteral("b"), 3);
    for (const QString &copy : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        EXPECT_TRUE(lockFilesIn(dir.filePath(copy)).isEmpty()) << qPrintable(copy);
        EXPECT_TRUE(lockFilesIn(outFolder(copy)).isEmpty()) << qPrintable(copy);
    }
}

TEST_F(OwnOfficeTest, EndingTheProgramIdleOrWhileAnOfficeCallIsPendingEndsItAndItsOffice)
{
    const QString book = workbooksOf(QStringLiteral("e"), 1).front();
    // "close", "signal" and "idle" are handed to the probe, which ends itself accordingly.
    for (const QString &how : {QStringLiteral("close"), QStringLiteral("signal"), QStringLiteral("idle")}) {
        SCOPED_TRACE(qPrintable(how));
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A 60 second deadline, far above the 2 second bound checked below, keeps the watchdog
        // from ending the call before the end is asked for.
        environment.insert(QStringLiteral("TABLORNIS_OFFICE_TIMEOUT"), QStringLiteral("60"));
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(TABLORNIS_END_PROBE), {how, book, outFolder(QStringLiteral("e"))});
        // An office stopped in a call cannot answer: it is not waited for. The
        // bounds are the program's promises; the clock starts once the probe
        // has said that it asks for the end, so the time read is, if anything, short.
        QByteArray said;
        // Stops once "ending" has been said, or when no output comes for 120 seconds.
        while (!said.contains("ending\n") && probe.waitForReadyRead(120000))
            said += probe.readAllStandardOutput();
        QElapsedTimer sinceEnd;
        sinceEnd.start();
        // The probe may have ended already while its output was being read.
        ASSERT_TRUE(probe.state() == QProcess::NotRunning || probe.waitForFinished(120000));
        const qint64 ended = sinceEnd.elapsed();
        said += probe.readAllStandardOutput();
        // 0: ended by the program's own end; 3: a box came first, so the end waited for the deadline.
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(probe.exitCode(), 0);
        EXPECT_TRUE(said.startsWith("office ")) << said.constData();
        if (how != QLatin1String("idle")) {
            // Only "close" and "signal" end in the middle of a call, and they must finish within 2
            // seconds; "idle" is only timed and printed.
            EXPECT_LT(ended, 2000);
        }
        std::printf("%s: ended %lld ms after it was asked\n", qPrintable(how), static_cast<long long>(ended));
        if (how == QLatin1String("close")) {
            const int hidden = said.indexOf("hidden ");
            ASSERT_GE(hidden, 0) << said.constData();
            // "hidden " has 7 characters, so the number the probe prints after it starts there and
            // must be below 500.
            EXPECT_LT(said.mid(hidden + 7).split('\n').front().toInt(), 500) << said.constData();
        }
        EXPECT_TRUE(officeGone(probe.processId()));
        EXPECT_TRUE(profilesOf(probe.processId()).isEmpty());
        EXPECT_TRUE(pipesOf(probe.processId()).isEmpty()) << qPrintable(pipesOf(probe.processId()).join(' '));
        EXPECT_TRUE(lockFilesIn(dir.filePath(QStringLiteral("e"))).isEmpty());
        EXPECT_TRUE(lockFilesIn(outFolder(QStringLiteral("e"))).isEmpty());
    }
}

// Positions are 1-based: itemText(1) returns files[0]; progress is dropped.
class FixedList : public RunWindow {
public:
    explicit FixedList(QStringList files) : files(std::move(files)) {}
    int itemCount() const override { return int(files.size()); }
    QString itemText(int position) const override { return files.at(position - 1); }
    void setProgressValue(double) override {}
    void setProgressText(const QString &) override {}
    QStringList files;
};

// Always reports the default pointer and ignores changes.
class Pointerless : public PointerState {
public:
    Pointer pointer() const override { return Pointer::Default; }
    void setPointer(Pointer) override {}
};

TEST_F(OwnOfficeTest, AWorkbookOpenInAnotherOfficeConvertsAndNoLockFileAppearsBesideAnySource)
{
    const QStringList books = workbooksOf(QStringLiteral("h"), 2);
    // The user has the first workbook open for editing in an office of their own.
    const auto desktop = css::frame::Desktop::create(sharedOfficeContext());
    // Opened in a new frame of the shared test office, which puts the one lock file beside the
    // book that the next line counts.
    const auto held = desktop->loadComponentFromURL(
        toOUString(QUrl::fromLocalFile(books[0]).toString(QUrl::FullyEncoded)), "_blank", 0, {});
    ASSERT_TRUE(held.is());
    ASSERT_EQ(lockFilesIn(dir.filePath(QStringLiteral("h"))).size(), 1);

    // Watching starts only after that lock file exists, so any creation seen later comes from the
    // conversion run.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(dir.filePath(QStringLiteral("h"))).constData(), IN_CREATE), 0);

    OfficeProcess ownOffice(OfficeSetup::forThisCopy());
    FixedList list(books);
    FixedOptions options;
    options.value.text1 = outFolder(QStringLiteral("h"));
    Pointerless pointer;
    ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    CollectingReporter reporter;
    // The prompts answer Ok, and the results are read right after PushButton2_Click returns.
    ConversionRun run({list, options, pointer, prompts, reporter, ownOffice});
    run.PushButton2_Click();

    // gtest evaluates the streamed message only when the expectation fails, so front() is reached
    // only with reports present.
    EXPECT_TRUE(reporter.reports.empty()) << qPrintable(reporter.reports.front().description);
    expectEveryDocumentHoldsItsOwnSheet(QStringLiteral("h"), 2);
    alignas(inotify_event) char events[4096];
    // The descriptor is non-blocking, so with no events read returns -1 and the loop below does
    // not run.
    const ssize_t length = read(watch, events, sizeof events);
    QStringList created;
    for (ssize_t at = 0; at < length;) {
        const auto *event = reinterpret_cast<const inotify_event *>(events + at);
        created << QString::fromUtf8(event->name);
        // Each event is its header followed by len bytes of name, so this steps to the next event.
        at += ssize_t(sizeof(inotify_event) + event->len);
    }
    close(watch);
    EXPECT_TRUE(created.isEmpty()) << qPrintable(created.join(QLatin1Char(' ')));
    // Closing with true ends the user's open workbook in the shared office.
    css::uno::Reference<css::util::XCloseable>(held, css::uno::UNO_QUERY_THROW)->close(true);
}

} // namespace
