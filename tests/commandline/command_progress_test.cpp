/*
 * Tests that a run of the convert command shows progress by cells on a terminal and in its
 * JSON-lines report, and that a signal in the middle of a sheet is named in the summary. The
 * fixture builds a one-sheet workbook of a given row count, runs the program with standard error
 * on a pseudo-terminal so the bar is drawn, and reads the report as one JSON object per line. The
 * first test checks everything only after the program has ended. The second polls the report while
 * the program runs, sends SIGTERM once a block is pasted, and then checks the exit code, the
 * summary and the report's last lines.
 */
#include "commandline/command_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

class CommandProgressTest : public ConvertCommandTest {
protected:
    // A workbook of one sheet "S" of `rows` rows of 10 cells: in "Remove Cell
    // Format", blocks of 250 rows.
    QString bigWorkbook(const QString &name, int rows)
    {
        // Every row holds 10 cells, each "r<row>", so `rows` rows give rows × 10 cells: 1,000 rows
        // give the 10,000 cells the first test looks for.
        SheetData big{QStringLiteral("S"), {}};
        for (int row = 0; row < rows; ++row)
            big.block.push_back(std::vector<QString>(10, QStringLiteral("r%1").arg(row)));
        return workbook(name, {big});
    }

    // The report's lines so far.
    static std::vector<QJsonObject> reportLines(const QString &report)
    {
        QFile file(report);
        std::vector<QJsonObject> lines;
        // A report the program has not created yet gives an empty list, so polling can start
        // before the program writes anything.
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        while (!file.atEnd())
            lines.push_back(QJsonDocument::fromJson(file.readLine()).object());
        return lines;
    }

    // Runs the program with its standard error on a terminal of 120 columns;
    // returns all it drew there.
    QByteArray onTerminal(const QStringList &arguments)
    {
        int master = -1;
        int slave = -1;
        winsize size{};
        // openpty gives the terminal this size, so the program has 120 columns for its bar and the
        // counts in it are not cut.
        size.ws_col = 120;
        size.ws_row = 40;
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
            ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
            return {};
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Only standard error goes to the terminal; the child closes both pty descriptors once the
        // slave is duplicated, so it holds no extra copies.
        posix_spawn_file_actions_adddup2(&actions, slave, STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, master);
        posix_spawn_file_actions_addclose(&actions, slave);
        // argv[0] is the program's path and "--convert" always comes first, before the test's own
        // arguments.
        std::vector<QByteArray> storage{QByteArrayLiteral(TABLORNIS_PROGRAM), QByteArrayLiteral("--convert")};
        for (const QString &argument : arguments)
            storage.push_back(argument.toUtf8());
        std::vector<QByteArray> environmentStorage;
        for (const QString &variable : environment().toStringList())
            environmentStorage.push_back(variable.toUtf8());
        // The pointers point into the QByteArrays, so both storage vectors must outlive
        // posix_spawn; the final null ends the list as posix_spawn requires.
        const auto pointers = [](std::vector<QByteArray> &items) {
            std::vector<char *> result;
            for (QByteArray &item : items)
                result.push_back(item.data());
            result.push_back(nullptr);
            return result;
        };
        std::vector<char *> argv = pointers(storage);
        // The fixture's environment is passed explicitly, so the child gets exactly that and not
        // the test process's own environment.
        std::vector<char *> envp = pointers(environmentStorage);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(slave);
        QByteArray drawn;
        if (spawned != 0) {
            ADD_FAILURE() << "the program did not start: " << std::strerror(spawned);
            ::close(master);
            return {};
        }
        // Read until the program has ended and the terminal is drained.
        for (bool ended = false;;) {
            pollfd ready{master, POLLIN, 0};
            // While the child runs, each wait lasts up to 200 ms. After it has ended the timeout
            // is 0, so output still buffered is drained and the first empty poll or failed read
            // ends the loop.
            if (::poll(&ready, 1, ended ? 0 : 200) > 0) {
                char buffer[4096];
                const ssize_t n = ::read(master, buffer, sizeof buffer);
                if (n > 0) {
                    drawn.append(buffer, n);
                    // As long as there is output, it is read with no waitpid check in between, so
                    // the buffer never fills and blocks the child.
                    continue;
                }
                if (n < 0 && errno == EINTR)
                    continue;
            }
            if (ended)
                break;
            int status = 0;
            // WNOHANG keeps the loop from blocking here; the exit is only noted, and the next pass
            // drains what is left.
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << drawn.constData();
            }
        }
        ::close(master);
        return drawn;
    }
};

// 1,000 rows of 10 cells in "Remove Cell Format" go in 4 blocks.
TEST_F(CommandProgressTest, TheBarCountsTheCellsOfTheSheetInWorkAndTheReportFollowsThem)
{
    // 1,000 rows are 10,000 cells in 4 blocks of 250 rows, that is 2,500 cells each.
    const QString book = bigWorkbook(QStringLiteral("big.ods"), 1000);
    const QString report = path(QStringLiteral("report.jsonl"));

    const QByteArray drawn = onTerminal({QStringLiteral("--mode"), QStringLiteral("plain"), QStringLiteral("--out"),
                                         folder(QStringLiteral("out")), QStringLiteral("--report"), report, book});

    // The capture keeps the thousands separators, so the halfway count is matched as "5,000" and
    // the last as "10,000".
    static const QRegularExpression cellCount(QStringLiteral("([0-9,]+)/10,000 cells"));
    QStringList counts;
    for (auto match = cellCount.globalMatch(QString::fromUtf8(drawn)); match.hasNext();)
        counts << match.next().captured(1);
    EXPECT_TRUE(counts.contains(QStringLiteral("5,000"))) << drawn.constData();
    EXPECT_TRUE(counts.contains(QStringLiteral("10,000"))) << drawn.constData();
    EXPECT_TRUE(drawn.contains("storing")) << drawn.constData();
    EXPECT_EQ(documents(path(QStringLiteral("out"))), QStringList{"big_S.odt"});

    // A line for each move, flushed before the file's own line.
    QStringList records;
    std::vector<qint64> cellsDone;
    for (const QJsonObject &record : reportLines(report)) {
        // Lines without a "step" value give an empty step, which is why the file and summary lines
        // are expected as "file " and "summary " with a trailing space.
        records << record.value(QStringLiteral("record")).toString() + QLatin1Char(' ')
                + record.value(QStringLiteral("step")).toString();
        if (record.value(QStringLiteral("step")) == QLatin1String("pasting")) {
            EXPECT_EQ(record.value(QStringLiteral("source")).toString(), book);
            EXPECT_EQ(record.value(QStringLiteral("sheet")).toString(), QStringLiteral("S"));
            EXPECT_EQ(record.value(QStringLiteral("cells")).toInteger(), 10000);
            cellsDone.push_back(record.value(QStringLiteral("cells_done")).toInteger());
        }
    }
    // One pasting line before the first block and one after each of the 4 blocks: 0, then 2,500
    // more each time, up to 10,000.
    EXPECT_EQ(cellsDone, (std::vector<qint64>{0, 2500, 5000, 7500, 10000}));
    ASSERT_GE(records.size(), 3);
    EXPECT_EQ(records.front(), QStringLiteral("progress opening"));
    EXPECT_TRUE(records.contains(QStringLiteral("progress storing")));
    EXPECT_EQ(records[records.size() - 2], QStringLiteral("file "));
    EXPECT_EQ(records.back(), QStringLiteral("summary "));
}

// A signal in the middle of a sheet: the run ends as ever, the summary names
// the sheet it cut, and nothing is stored for it.
TEST_F(CommandProgressTest, ASignalInTheMiddleOfASheetNamesTheCutSheetInTheSummary)
{
    // 40,000 cells in 16 blocks of 2,500 cells leave time to send the signal while the sheet is
    // still being pasted.
    const QString book = bigWorkbook(QStringLiteral("big.ods"), 4000); // 16 blocks
    const QString report = path(QStringLiteral("report.jsonl"));
    const QString out = folder(QStringLiteral("out"));
    QProcess process;
    start(process, {"--mode", "plain", "--out", out, "--report", report, book});
    // If an assertion returns early, the program is killed and waited for, so it does not outlive
    // the test.
    const auto stopProgram = qScopeGuard([&] {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(60000);
        }
    });
    // Once the report says a block of the sheet is pasted.
    const auto pasted = [&] {
        const std::vector<QJsonObject> lines = reportLines(report);
        return std::any_of(lines.begin(), lines.end(), [](const QJsonObject &line) {
            return line.value(QStringLiteral("cells_done")).toInteger() > 0;
        });
    };
    // Each pass reads the report again and then waits at most 50 ms. The loop stops as soon as a
    // block shows in the report or the program has ended.
    while (!pasted() && !process.waitForFinished(50)) {
    }
    ASSERT_EQ(process.state(), QProcess::Running) << "the sheet was done before a block was seen";
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString errors = QString::fromUtf8(process.readAllStandardError());

    EXPECT_EQ(process.exitCode(), 130) << qPrintable(errors);
    // The whole run is one file, so it counts as 1 cut, and the summary names sheet "S" and the
    // workbook's full path.
    EXPECT_TRUE(errors.contains(QStringLiteral("1 cut, 0 not started, 0 failed; stopped in sheet \"S\" of \"%1\"\n").arg(book)))
        << qPrintable(errors);
    EXPECT_TRUE(documents(out).isEmpty());
    const std::vector<QJsonObject> lines = reportLines(report);
    ASSERT_GE(lines.size(), 3u);
    // The summary is the last line, the file's "stopped" line comes just before it, and before
    // that is the last progress line of sheet S, whose cells_done is still below the 40,000 total.
    EXPECT_EQ(lines[lines.size() - 2].value(QStringLiteral("outcome")).toString(), QStringLiteral("stopped"));
    EXPECT_EQ(lines[lines.size() - 3].value(QStringLiteral("sheet")).toString(), QStringLiteral("S"));
    EXPECT_LT(lines[lines.size() - 3].value(QStringLiteral("cells_done")).toInteger(), 40000);
}

} // namespace
