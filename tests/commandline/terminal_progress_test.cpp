/*
 * Checks that the plain-mode progress drawn on a terminal counts the cells of the sheet being
 * pasted, and that the report's progress records follow the same counts. onTerminal puts the
 * program's standard error on the slave side of a pseudo-terminal and reads the master side until
 * the child has exited and the output is drained. The test then matches the drawn counts, and it
 * reads the report to check the pasting records' cells_done and the order of the records.
 */
#include "commandline/command_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

class TerminalProgressTest : public ConvertCommandTest {
protected:
    // Runs the program with its standard error on a terminal of 120 columns;
    // returns all it drew there.
    QByteArray onTerminal(const QStringList &arguments)
    {
        int master = -1;
        int slave = -1;
        winsize size{};
        // The size is set on the pseudo-terminal, so the program sees a 120-column terminal.
        size.ws_col = 120;
        size.ws_row = 40;
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
            ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
            return {};
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Only standard error goes to the terminal; after the dup2, the child closes both original
        // descriptors.
        posix_spawn_file_actions_adddup2(&actions, slave, STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, master);
        posix_spawn_file_actions_addclose(&actions, slave);
        // storage owns the bytes that argv points into, so it must outlive posix_spawn; argv[0] is
        // a path, since posix_spawn does no PATH search.
        std::vector<QByteArray> storage{QByteArrayLiteral(TABLORNIS_PROGRAM), QByteArrayLiteral("--convert")};
        for (const QString &argument : arguments)
            storage.push_back(argument.toUtf8());
        std::vector<QByteArray> environmentStorage;
        for (const QString &variable : environment().toStringList())
            environmentStorage.push_back(variable.toUtf8());
        const auto pointers = [](std::vector<QByteArray> &items) {
            std::vector<char *> result;
            for (QByteArray &item : items)
                result.push_back(item.data());
            result.push_back(nullptr);
            return result;
        };
        std::vector<char *> argv = pointers(storage);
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
            if (::poll(&ready, 1, ended ? 0 : 200) > 0) {
                char buffer[4096];
                const ssize_t n = ::read(master, buffer, sizeof buffer);
                if (n > 0) {
                    drawn.append(buffer, n);
                    continue;
                }
                // An interrupted read is tried again; a read of 0 or another error falls through
                // to the ended check.
                if (n < 0 && errno == EINTR)
                    continue;
            }
            if (ended)
                break;
            int status = 0;
            // WNOHANG keeps the loop reading; blocking here could stall a child whose writes fill
            // the terminal's buffer.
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
TEST_F(TerminalProgressTest, TheBarCountsTheCellsOfTheSheetInWorkAndTheReportFollowsThem)
{
    SheetData big{QStringLiteral("S"), {}};
    // 1,000 rows of 10 cells make 10,000 cells, or 2,500 for each of the 4 blocks.
    for (int row = 0; row < 1000; ++row)
        big.block.push_back(std::vector<QString>(10, QStringLiteral("r%1").arg(row)));
    const QString book = workbook(QStringLiteral("big.ods"), {big});
    const QString report = path(QStringLiteral("report.jsonl"));

    const QByteArray drawn = onTerminal({QStringLiteral("--mode"), QStringLiteral("plain"), QStringLiteral("--out"),
                                         folder(QStringLiteral("out")), QStringLiteral("--report"), report, book});

    // Captures the done count before "/10,000 cells": 5,000 is halfway and 10,000 is the end.
    static const QRegularExpression cellCount(QStringLiteral("([0-9,]+)/10,000 cells"));
    QStringList counts;
    for (auto match = cellCount.globalMatch(QString::fromUtf8(drawn)); match.hasNext();)
        counts << match.next().captured(1);
    EXPECT_TRUE(counts.contains(QStringLiteral("5,000"))) << drawn.constData();
    EXPECT_TRUE(counts.contains(QStringLiteral("10,000"))) << drawn.constData();
    EXPECT_TRUE(drawn.contains("storing")) << drawn.constData();
    EXPECT_EQ(documents(path(QStringLiteral("out"))), QStringList{"big_S.odt"});

    // A line for each move, flushed before the file's own line.
    QFile lines(report);
    ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
    QStringList records;
    std::vector<qint64> cellsDone;
    while (!lines.atEnd()) {
        const QJsonObject record = QJsonDocument::fromJson(lines.readLine()).object();
        // File and summary records have no step, so they read "file " and "summary ".
        records << record.value(QStringLiteral("record")).toString() + QLatin1Char(' ')
                + record.value(QStringLiteral("step")).toString();
        if (record.value(QStringLiteral("step")) == QLatin1String("pasting")) {
            EXPECT_EQ(record.value(QStringLiteral("source")).toString(), book);
            EXPECT_EQ(record.value(QStringLiteral("sheet")).toString(), QStringLiteral("S"));
            EXPECT_EQ(record.value(QStringLiteral("cells")).toInteger(), 10000);
            cellsDone.push_back(record.value(QStringLiteral("cells_done")).toInteger());
        }
    }
    // One pasting record before the first block and one after each block of 2,500.
    EXPECT_EQ(cellsDone, (std::vector<qint64>{0, 2500, 5000, 7500, 10000}));
    ASSERT_GE(records.size(), 3);
    EXPECT_EQ(records.front(), QStringLiteral("progress opening"));
    EXPECT_TRUE(records.contains(QStringLiteral("progress storing")));
    // The file record comes second to last and the summary comes last, after all progress records.
    EXPECT_EQ(records[records.size() - 2], QStringLiteral("file "));
    EXPECT_EQ(records.back(), QStringLiteral("summary "));
}

} // namespace
