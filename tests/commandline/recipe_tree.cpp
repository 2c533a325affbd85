/*
 * Helpers for tests in which three tasks each convert their share of thirty workbooks under one
 * root, each writing into documents/ and a JSON-lines report of its own. reportLines parses each
 * report line, and records keeps the lines whose "record" field names a kind. The fixture methods
 * build on those two: they make the workbooks, wait for a report to reach a count of file records,
 * read a killed task's report, and then check all three reports together. finishedBeforeKill
 * returns the sources that the killed run converted, and expectEveryDocumentOnce takes that list
 * as its expected passed_over count and as its share of the thirty.
 */
#include "commandline/recipe_tree.h"

#include <QEventLoop>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

namespace tablornis::testing {

// A report that does not exist yet gives an empty vector rather than a failure, so a caller
// polling for it just sees no records. A line that fails to parse is a test failure but is still
// pushed, as an empty object.
std::vector<QJsonObject> reportLines(const QString &file)
{
    std::vector<QJsonObject> lines;
    QFile report(file);
    if (!report.open(QIODevice::ReadOnly))
        return lines;
    while (!report.atEnd()) {
        const QByteArray line = report.readLine();
        QJsonParseError error{};
        const QJsonObject object = QJsonDocument::fromJson(line, &error).object();
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.constData();
        lines.push_back(object);
    }
    return lines;
}

// Keeps the order of the lines, so the last summary found is the last one written; a line without
// a "record" field never matches.
std::vector<QJsonObject> records(const std::vector<QJsonObject> &lines, const char *kind)
{
    std::vector<QJsonObject> found;
    for (const QJsonObject &line : lines)
        if (line.value(QStringLiteral("record")) == QLatin1String(kind))
            found.push_back(line);
    return found;
}

// Hidden and system files are listed too, so a lock file or temporary file left in the tree makes
// the comparison fail; the list is sorted to compare with a sorted list.
QStringList filesBelow(const QString &root)
{
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(root).relativeFilePath(it.next());
    found.sort();
    return found;
}

bool waitForFile(const QString &root, const QString &file, const std::function<bool()> &done, int milliseconds)
{
    // The watcher reports only paths added to it, and a path can only be added once it exists, so
    // look adds every existing step again on each change.
    QFileSystemWatcher watcher;
    QEventLoop waiting;
    bool held = false;
    // The folders and the file are watched as they appear.
    const auto look = [&] {
        // Walks up from the file while the path stays under root: for root /r and file
        // /r/reports/0.jsonl it visits /r/reports/0.jsonl, /r/reports and /r, then stops at /.
        for (QString path = file; path.startsWith(root); path = QFileInfo(path).path()) {
            if (QFileInfo::exists(path))
                watcher.addPath(path);
        }
        // held makes the loop quit only once and is the result; done is checked after the watches
        // are added, so a change made in between is still seen.
        if (!held && done()) {
            held = true;
            waiting.quit();
        }
    };
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, look);
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, look);
    // The timer is owned by the loop and quits it after the given time, leaving held false.
    QTimer::singleShot(milliseconds, &waiting, &QEventLoop::quit);
    // A first look before the loop starts: when done already holds, exec is never entered.
    look();
    if (!held)
        waiting.exec();
    return held;
}

QString RecipeTreeTest::smallBook(const QString &name, int number, bool withEmptySheet) const
{
    // A header row and three data rows, so each document's first table has 4 rows; amount is
    // number times row, so book 4 gives 4, 8 and 12.
    std::vector<std::vector<QString>> cells{{"id", "name", "amount"}};
    for (int row = 1; row <= 3; ++row)
        cells.push_back({QString::number(row), QStringLiteral("book %1").arg(number), QString::number(number * row)});
    std::vector<SheetData> sheets{SheetData{QStringLiteral("Data"), {}, false, {}, cells}};
    if (withEmptySheet)
        sheets.push_back(sheet("Notes", {}));
    return workbook(name, sheets);
}

QStringList RecipeTreeTest::thirtyWorkbooks(const QString &root) const
{
    // workbook takes paths relative to the fixture's dir, so ROOT/spreadsheets is made relative to
    // it.
    const QString below = QDir(dir.path()).relativeFilePath(root + QStringLiteral("/spreadsheets/"));
    QStringList documents;
    for (int i = 1; i <= 30; ++i) {
        // Books 3, 6 and so on up to 30 go in north/, ten of the thirty; books 4, 8 and so on up
        // to 28, seven in all, get the empty Notes sheet, which yields no document.
        const QString subfolder = i % 3 == 0 ? QStringLiteral("north/") : QString();
        // Padded to two digits, book01 to book30, so that name order is number order.
        const QString name = QStringLiteral("book%1").arg(i, 2, 10, QLatin1Char('0'));
        smallBook(below + QLatin1Char('/') + subfolder + name + QStringLiteral(".ods"), i, i % 4 == 0);
        documents << subfolder + name + QStringLiteral("_Data.odt");
    }
    documents.sort();
    return documents;
}

bool RecipeTreeTest::waitForFilesDone(const QString &root, int task, std::size_t files)
{
    const QString report = reportOf(root, task);
    // The predicate parses the whole report again on each change; 600000 ms is ten minutes.
    return waitForFile(root, report, [&] { return records(reportLines(report), "file").size() >= files; }, 600000);
}

QStringList RecipeTreeTest::finishedBeforeKill(const QString &root, int task, const QString &taskRoot,
                                               const QDateTime &killedAt) const
{
    const std::vector<QJsonObject> lines = reportLines(reportOf(root, task));
    // Killed at once, the run wrote no summary; given time to stop (Slurm
    // sends a termination signal first), it stopped with 130. Once its
    // scheduler has started it again, its records are told by their time.
    if (!killedAt.isValid()) {
        for (const QJsonObject &summary : records(lines, "summary"))
            EXPECT_EQ(summary.value("status").toInt(), 130) << "task " << task << " ended before it was killed";
    }
    QStringList finished;
    // File records that ended after the kill belong to the restarted run and are skipped.
    for (const QJsonObject &record : records(lines, "file")) {
        if (killedAt.isValid()
            && QDateTime::fromString(record.value("ended").toString(), Qt::ISODateWithMs) > killedAt)
            continue;
        const QString outcome = record.value("outcome").toString();
        EXPECT_TRUE(outcome == QLatin1String("converted") || outcome == QLatin1String("stopped")) << qPrintable(outcome);
        // Only converted sources count as finished; stopped ones are still checked for their
        // stored sheets.
        if (outcome == QLatin1String("converted"))
            finished << record.value("source").toString();
        // What the report holds is there, whole.
        for (const QJsonValue &sheet : record.value("sheets").toArray()) {
            if (sheet.toObject().value("outcome") == QLatin1String("stored")) {
                const QString document = sheet.toObject().value("document").toString();
                // Report paths are under the root as the task saw it; for taskRoot /w, the
                // document /w/documents/book01_Data.odt is read here as root +
                // /documents/book01_Data.odt.
                EXPECT_TRUE(document.startsWith(taskRoot + QLatin1Char('/'))) << qPrintable(document);
                EXPECT_EQ(readTextDocument(sharedOfficeContext(), root + document.mid(taskRoot.size())).firstTable.size(),
                          4u);
            }
        }
    }
    return finished;
}

void RecipeTreeTest::expectEveryDocumentOnce(const QString &root, const QStringList &documents, int restarted,
                                             const QStringList &finishedBeforeKill, const QString &restartedErrors) const
{
    // An exact match, so any extra file in documents/ fails the test.
    EXPECT_EQ(filesBelow(root + QStringLiteral("/documents")), documents);

    // emplace fails for a source already present, which catches a file converted by two tasks or
    // by both runs of one task.
    std::map<QString, int> converter; // source -> task
    int documentsReported = 0;
    int filesSummed = 0;
    for (int task = 0; task < 3; ++task) {
        const std::vector<QJsonObject> lines = reportLines(reportOf(root, task));
        const std::vector<QJsonObject> summaries = records(lines, "summary");
        // The killed run's summary, if it had time to write one, is checked
        // with what it finished.
        if (task != restarted) {
            // A restarted task may hold two summaries, the killed run's and the restart's; the
            // last one is the restart's.
            ASSERT_EQ(summaries.size(), 1u) << task;
        }
        ASSERT_FALSE(summaries.empty()) << task;
        const QJsonObject &summary = summaries.back();
        EXPECT_EQ(summary.value("shard").toString(), QStringLiteral("%1/3").arg(task));
        EXPECT_EQ(summary.value("failed").toInt(), 0);
        EXPECT_EQ(summary.value("status").toInt(), 0);
        // The restart passes over exactly what its killed run finished; the other tasks pass over
        // nothing.
        EXPECT_EQ(summary.value("passed_over").toInt(), task == restarted ? finishedBeforeKill.size() : 0) << task;
        // The kill came in the middle of the part: the restart had work left.
        if (task == restarted) {
            EXPECT_GT(summary.value("converted").toInt(), 0);
        }
        EXPECT_EQ(summary.value("files").toInt(), summary.value("converted").toInt() + summary.value("passed_over").toInt());
        // Only the last summary's converted count is summed, so the killed run's conversions come
        // in through finishedBeforeKill instead.
        filesSummed += summary.value("converted").toInt();
        for (const QJsonObject &record : records(lines, "file")) {
            if (record.value("outcome") != QLatin1String("converted"))
                continue;
            const QString source = record.value("source").toString();
            EXPECT_TRUE(converter.emplace(source, task).second)
                << qPrintable(source) << " converted by " << converter[source] << " and " << task;
            for (const QJsonValue &sheet : record.value("sheets").toArray())
                documentsReported += sheet.toObject().value("outcome") == QLatin1String("stored") ? 1 : 0;
        }
    }
    EXPECT_EQ(converter.size(), 30u);
    EXPECT_EQ(filesSummed + finishedBeforeKill.size(), 30);
    // One stored sheet per workbook, since the Notes sheets store nothing.
    EXPECT_EQ(documentsReported, 30);
    // restarted is -1 when no task was started again, and then there is no message to look for.
    if (restarted >= 0) {
        EXPECT_TRUE(restartedErrors.contains(QStringLiteral("%1 passed over as done before").arg(finishedBeforeKill.size())))
            << qPrintable(restartedErrors);
    }
}

} // namespace tablornis::testing
