// One tree over several machines, as schedulers run the command: parts,
// reports for programs, a restart after a kill, and exit statuses to act on.

#include "commandline/recipe_tree.h"
#include "commandline/shard.h"
#include "office/office_leftovers.h"
#include "office/office_pipe.h"
#include "office/office_setup.h"
#include "support/unwritable_folder.h"

#include <QDir>
#include <QEventLoop>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <csignal>
#include <functional>
#include <map>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// Fixture for runs that are split over several tasks. It starts the recipes from the docs folder
// as a scheduler would, builds a workbook big enough that storing it takes time, and can kill
// processes at the moment an office begins to store.
class ManyMachinesTest : public RecipeTreeTest {
protected:
    // A scheduler's task: the program on the PATH and the task's variables.
    QProcessEnvironment task(const std::map<QString, QString> &variables) const
    {
        // The folder of the built program goes first on PATH, so a recipe that calls the program
        // by name runs this build. The task's variables are inserted last, so they replace any
        // inherited variable of the same name.
        QProcessEnvironment task = environment();
        task.insert(QStringLiteral("PATH"),
                    QFileInfo(QStringLiteral(TABLORNIS_PROGRAM)).absolutePath() + QLatin1Char(':') + task.value("PATH"));
        for (const auto &[name, value] : variables)
            task.insert(name, value);
        return task;
    }

    // The recipe's own command, started in the test's folder as the scheduler
    // starts it: a Slurm array task runs the script; a Kubernetes pod runs
    // its container's command.
    void startRecipe(QProcess &process, const QString &recipe, int index) const
    {
        const QString number = QString::number(index);
        // Standard error is the read channel, so waitForReadyRead in the tests waits for the
        // progress lines the program writes there.
        process.setWorkingDirectory(dir.path());
        process.setReadChannel(QProcess::StandardError);
        // Only the exact text "slurm" selects the array script. Every other recipe name runs the
        // Kubernetes container command, with JOB_COMPLETION_INDEX as its index.
        if (recipe == QLatin1String("slurm")) {
            process.setProcessEnvironment(task({{"SLURM_ARRAY_TASK_ID", number},
                                                {"SLURM_CPUS_PER_TASK", "1"}}));
            process.start(QStringLiteral("sh"), {QStringLiteral(TABLORNIS_DOCS "/slurm-array.sh")});
        } else {
            process.setProcessEnvironment(task({{"JOB_COMPLETION_INDEX", number}}));
            process.start(QStringLiteral("sh"), {QStringLiteral("-c"), containerCommand()});
        }
        // A failing ASSERT here only returns from this helper, and the calling test then goes on.
        ASSERT_TRUE(process.waitForStarted());
    }

    // The folded "sh -c" text of the Indexed Job's container.
    static QString containerCommand()
    {
        // EXPECT is used rather than ASSERT because gtest allows ASSERT only in functions that
        // return void, and this one returns the command.
        QFile job(QStringLiteral(TABLORNIS_DOCS "/kubernetes-indexed-job.yaml"));
        EXPECT_TRUE(job.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(job.readAll()).split(QLatin1Char('\n'));
        QStringList command;
        // folded stays -1 until the "- >-" line is seen. It then holds that line's indentation,
        // which marks where the folded block ends.
        qsizetype folded = -1;
        for (const QString &line : lines) {
            // The count is of whitespace that trimming removes. For a line with no trailing blanks
            // this is its indentation; for example, "    echo" gives 4.
            const qsizetype indent = line.size() - line.trimmed().size();
            // The block ends at the first blank line or at the first line indented no deeper than
            // the marker. With the marker at indent 10, a line at 12 is kept and a line at 10
            // stops the scan, so only the first folded block is read.
            if (folded >= 0 && (line.trimmed().isEmpty() || indent <= folded))
                break;
            // This check comes before the marker test, so the marker line itself is never
            // collected. folded is set only after the first two checks have seen the line.
            if (folded >= 0)
                command << line.trimmed();
            if (line.trimmed() == QLatin1String("- >-"))
                folded = indent;
        }
        EXPECT_FALSE(command.isEmpty());
        // Joining with single spaces matches how YAML folds the lines of a ">-" block into one
        // line of text.
        return command.join(QLatin1Char(' '));
    }

    // 3,000 rows of 10 longer texts: large enough that its store takes a while.
    void bigBook() const
    {
        std::vector<std::vector<QString>> cells;
        // 3,000 rows of 10 cells give 30,000 texts, each a little over twenty characters long.
        for (int row = 0; row < 3000; ++row) {
            cells.emplace_back();
            for (int column = 0; column < 10; ++column)
                cells.back().push_back(QStringLiteral("r%1c%2 some words to store").arg(row).arg(column));
        }
        workbook(QStringLiteral("big.ods"), {SheetData{QStringLiteral("Big"), {}, false, {}, cells}});
    }

    // Calls kill once an office of the program writes its temporary file of
    // a store (in the store folder of its profile); false when the program
    // ended first.
    static bool whenTheOfficeStores(QProcess &program, const std::function<void()> &kill)
    {
        // The folder is made before it is watched, because QFileSystemWatcher cannot watch a path
        // that does not exist yet.
        const QString offices = cache() + QStringLiteral("/Kestrafel/Tablornis/offices");
        QDir().mkpath(offices);
        QFileSystemWatcher watcher({offices});
        QEventLoop storing;
        bool killed = false;
        // Profiles and their store folders are watched as they appear.
        const auto look = [&] {
            for (const QString &profile : QDir(offices).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                const QString store = offices + QLatin1Char('/') + profile + QStringLiteral("/store");
                // The watcher reports changes only in folders it watches directly. Each new
                // profile is therefore added, so that the appearance of its store folder is seen.
                // Adding a path that is already watched does nothing.
                watcher.addPath(offices + QLatin1Char('/') + profile);
                if (!QFileInfo(store).isDir())
                    continue;
                watcher.addPath(store);
                // killed keeps kill to a single call, even though later changes in the folder call
                // look again. Hidden files are listed as well as visible ones.
                if (!killed && !QDir(store).entryList({QStringLiteral("lu*.tmp")}, QDir::Files | QDir::Hidden).isEmpty()) {
                    kill();
                    killed = true;
                    storing.quit();
                }
            }
        };
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, look);
        // If the program ends before any store file appears, the loop also ends, with killed still
        // false.
        QObject::connect(&program, &QProcess::finished, &storing, &QEventLoop::quit);
        // This check runs once before the loop, in case the store file already exists. A file that
        // appeared before the watcher was set up might bring no further change signal.
        look();
        if (!killed)
            storing.exec();
        return killed;
    }
};

// Checks the split of files into parts, the placement names, the pinned hash values and the
// parsing of K/N.
TEST(Shards, TheNPartsAreDisjointWholeAndEachFileKeepsItsPartWhateverElseIsThere)
{
    std::vector<BatchFile> files;
    for (int i = 0; i < 200; ++i)
        files.push_back({QStringLiteral("/data/books/%1/r%2.ods").arg(i % 7).arg(i), QString::number(i % 7)});
    std::vector<BatchFile> reversed(files.rbegin(), files.rend());
    // For each count, emplace fails on a file already placed, so a duplicate is reported. The size
    // check after the loop then shows that every file is in some part.
    for (const int count : {1, 2, 3, 16}) {
        std::map<QString, int> partOf;
        for (int k = 0; k < count; ++k) {
            const std::vector<BatchFile> part = filesOfShard(files, {k, count});
            // Another order of listing, and fewer files besides, place each file alike.
            const std::vector<BatchFile> reversedPart = filesOfShard(reversed, {k, count});
            const std::vector<BatchFile> fewer =
                filesOfShard(std::vector<BatchFile>(files.begin(), files.begin() + 50), {k, count});
            // A list in reverse order must give each part the same number of files. The first 50
            // files alone must land in the same parts as in the full list. Placement therefore
            // depends on the file, not on the list it arrives in.
            EXPECT_EQ(reversedPart.size(), part.size());
            for (const BatchFile &file : part)
                EXPECT_TRUE(partOf.emplace(file.path, k).second) << qPrintable(file.path) << " in two parts";
            for (const BatchFile &file : fewer)
                EXPECT_EQ(partOf[file.path], k) << qPrintable(file.path);
            if (count == 3) {
                // With 3 parts the average is 200 / 3, about 66 files; every part must hold more
                // than 40.
                EXPECT_GT(part.size(), 40u) << "part " << k;
            }
        }
        EXPECT_EQ(partOf.size(), files.size()) << count << " parts";
    }
    // The place of a file is its path below the folder that found it, the
    // same in every build: FNV-1a, never a hash of the standard library.
    EXPECT_EQ(shardName({QStringLiteral("/x/books/north/r.ods"), QStringLiteral("north")}), QStringLiteral("north/r.ods"));
    EXPECT_EQ(shardName({QStringLiteral("../r.ods"), {}}), QStringLiteral("r.ods"));
    struct Pinned {
        const char *name;
        int part; // of 1000003, from the 64-bit FNV-1a of the name's UTF-8 bytes
    };
    // The pinned parts fix the hash across builds and platforms. The third name checks that
    // non-ASCII characters are hashed as their UTF-8 bytes.
    for (const Pinned &pinned : {Pinned{"north/r.ods", 561229}, Pinned{"r.ods", 113352},
                                 Pinned{"Bücher/März.ods", 682587}})
        EXPECT_EQ(shardOf(QString::fromUtf8(pinned.name), 1000003), pinned.part) << pinned.name;

    // Rejected forms: an index equal to the count, a negative index, a zero count, no slash,
    // letters, three fields, a leading space, and a count too large.
    for (const char *wrong : {"3/3", "-1/3", "0/0", "1", "a/3", "1/b", "1/3/4", " 1/3", "1/99999999999"})
        EXPECT_FALSE(parseShard(QString::fromLatin1(wrong))) << wrong;
    // "3/3" is rejected while "2/3" is accepted with index 2, so indexes run from 0 to count − 1.
    const auto shard = parseShard(QStringLiteral("2/3"));
    ASSERT_TRUE(shard);
    EXPECT_EQ(shard->index, 2);
    EXPECT_EQ(shard->count, 3);
}

TEST_F(ManyMachinesTest, ThreeTasksConvertEverySheetOnceAcrossAKillAndARestart)
{
    const QStringList documents = thirtyWorkbooks(dir.path());

    // Task 0 and 2 by the Slurm recipe, task 1 as a Kubernetes pod that is
    // killed (evicted, its node lost) and started again.
    QProcess tasks[3];
    // The guard runs on every way out of the test, including an ASSERT that returns early. It ends
    // whatever is still running, so no task outlives the test.
    const auto endTasks = qScopeGuard([&] {
        for (QProcess &process : tasks)
            if (process.state() != QProcess::NotRunning) {
                process.kill();
                process.waitForFinished(60000);
            }
    });
    startRecipe(tasks[0], QStringLiteral("slurm"), 0);
    startRecipe(tasks[1], QStringLiteral("kubernetes"), 1);
    startRecipe(tasks[2], QStringLiteral("slurm"), 2);

    // Killed once two files of its part are done, and others are not.
    QByteArray killedErrors;
    // Reads task 1's standard error until the progress prefix "[2/" shows, or until 300 seconds
    // pass with no output.
    while (!killedErrors.contains("[2/") && tasks[1].waitForReadyRead(300000))
        killedErrors += tasks[1].readAllStandardError();
    ASSERT_TRUE(killedErrors.contains("[2/")) << killedErrors.constData();
    ::kill(static_cast<pid_t>(tasks[1].processId()), SIGKILL);
    ASSERT_TRUE(tasks[1].waitForFinished(60000));
    // These are the files the killed task finished. They go, together with the restarted task's
    // messages, to the final check that every document was made exactly once.
    const QStringList finished = finishedBeforeKill(dir.path(), 1, dir.path());
    EXPECT_GE(finished.size(), 2);

    // The same QProcess is started again with the same index 1, so the restart works on the same
    // part as the killed pod.
    startRecipe(tasks[1], QStringLiteral("kubernetes"), 1);
    std::map<int, QString> errors;
    // Each task gets up to 600 seconds to finish and must exit with 0.
    for (int index = 0; index < 3; ++index) {
        ASSERT_TRUE(tasks[index].waitForFinished(600000)) << index;
        errors[index] = QString::fromUtf8(tasks[index].readAllStandardError());
        EXPECT_EQ(tasks[index].exitCode(), 0) << index << qPrintable(errors[index]);
    }
    expectEveryDocumentOnce(dir.path(), documents, 1, finished, errors[1]);
    EXPECT_TRUE(officesRunning().isEmpty()) << qPrintable(officesRunning().join(' '));
}

TEST_F(ManyMachinesTest, SkipDonePassesOverOnlyWhatIsWholeInPlaceAndNewerThanItsWorkbook)
{
    for (const char *name : {"same", "changed", "deleted", "failed"})
        smallBook(QStringLiteral("books/%1.ods").arg(QLatin1String(name)), 1, false);
    // The handle is opened now, but it is written only after the first run, when the book is
    // damaged.
    QFile damaged(path(QStringLiteral("books/failed.ods")));
    const QString out = folder(QStringLiteral("out"));
    const QString report = path(QStringLiteral("report.jsonl"));
    // The same arguments are used for every run, so all runs share one report file and one output
    // folder.
    const QStringList arguments{"--jobs", "2", "--out", out, "--report", report, "--skip-done", "books"};
    ASSERT_EQ(run(arguments).status, 0);

    // The workbook changed since, a document is gone, and one failed (now).
    QFile changed(path(QStringLiteral("books/changed.ods")));
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    // Setting the modification time to now makes this workbook newer than its document, so the
    // next run converts it again.
    ASSERT_TRUE(changed.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime));
    changed.close();
    ASSERT_TRUE(QFile::remove(out + QStringLiteral("/deleted_Data.odt")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a spreadsheet");
    damaged.close();

    // In the second run, "changed" and "deleted" give 2 documents and "same" is passed over. The
    // damaged file fails, so 3 files are tried and the status is 1.
    const Finished second = run(arguments);
    EXPECT_EQ(second.status, 1) << qPrintable(second.errors);
    EXPECT_TRUE(second.errors.endsWith(QStringLiteral(": 2 documents, 3 files, 1 failed, 1 passed over as done before\n")))
        << qPrintable(second.errors);
    // The failed file is tried again; the mode asked for counts too.
    const Finished third = run(arguments);
    EXPECT_EQ(third.status, 1) << qPrintable(third.errors);
    EXPECT_TRUE(third.errors.endsWith(QStringLiteral(": 0 documents, 1 file, 1 failed, 3 passed over as done before\n")))
        << qPrintable(third.errors);
    // With another mode, no earlier result counts as done, so all 4 books are tried: 3 documents
    // and 1 failure.
    const Finished plain = run(QStringList{"--mode", "plain"} + arguments);
    EXPECT_TRUE(plain.errors.endsWith(QStringLiteral(": 3 documents, 4 files, 1 failed\n"))) << qPrintable(plain.errors);
    // So does the format: Word documents are made beside the ODF text, and then passed over.
    const QStringList word = QStringList{"--mode", "plain", "--to", "docx"} + arguments;
    const Finished toWord = run(word);
    EXPECT_TRUE(toWord.errors.endsWith(QStringLiteral(": 3 documents, 4 files, 1 failed\n"))) << qPrintable(toWord.errors);
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/same_Data.docx")));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/same_Data.odt")));
    // The earlier docx results now count as done, so the run again tries only the failed file.
    const Finished toWordAgain = run(word);
    EXPECT_TRUE(toWordAgain.errors.endsWith(QStringLiteral(": 0 documents, 1 file, 1 failed, 3 passed over as done before\n")))
        << qPrintable(toWordAgain.errors);

    const std::vector<QJsonObject> lines = reportLines(report);
    // The report has one summary for each of the six runs.
    ASSERT_EQ(records(lines, "summary").size(), 6u);
    const std::vector<QJsonObject> files = records(lines, "file");
    // Only the files that were tried have file records: 4 in the first run, 3 in the second, 1 in
    // the third, 4 with --mode plain, 4 for docx, and 1 when docx runs again. That makes 17.
    ASSERT_EQ(files.size(), 4u + 3 + 1 + 4 + 4 + 1);
    EXPECT_EQ(files.front().value("to").toString(), QStringLiteral("odt"));
    const auto wordRecord = std::find_if(files.begin(), files.end(), [](const QJsonObject &record) {
        return record.value("to") == QLatin1String("docx") && record.value("outcome") == QLatin1String("converted");
    });
    ASSERT_NE(wordRecord, files.end());
    EXPECT_TRUE(wordRecord->value("sheets").toArray().first().toObject().value("document").toString().endsWith(".docx"))
        << qPrintable(QJsonDocument(*wordRecord).toJson());
    // The first failed record is from the second run, which used the default mode, and it is
    // recorded as "keep". A file that is no spreadsheet has no sheets to list.
    const auto failedRecord = std::find_if(files.begin(), files.end(), [](const QJsonObject &record) {
        return record.value("outcome") == QLatin1String("failed");
    });
    ASSERT_NE(failedRecord, files.end());
    EXPECT_TRUE(failedRecord->value("reason").toString().endsWith(QStringLiteral("failed.ods\": the file is not a spreadsheet.")))
        << qPrintable(failedRecord->value("reason").toString());
    EXPECT_EQ(failedRecord->value("mode").toString(), QStringLiteral("keep"));
    EXPECT_TRUE(failedRecord->value("sheets").toArray().isEmpty());
}

TEST_F(ManyMachinesTest, TheExitStatusTellsAFaultOfTheFileFromOneOfTheMachine)
{
    const QString book = smallBook(QStringLiteral("book.ods"), 1, false);
    const QString damaged = path(QStringLiteral("damaged.ods"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PK\3\4 not a spreadsheet after all");
    file.close();
    const QString out = folder(QStringLiteral("out"));
    const QString closed = folder(QStringLiteral("closed"));
    // closed stays unwritable for as long as this guard lives, which covers every case below.
    const UnwritableFolder unwritable(closed);
    QProcessEnvironment noOffice = environment();
    // The office program is set to a path below the test folder where no file was written.
    noOffice.insert(QStringLiteral("TABLORNIS_SOFFICE"), path(QStringLiteral("no/soffice")));

    struct Case {
        const char *what;
        QStringList arguments;
        QProcessEnvironment environment;
        int status;
        QString says;
    };
    // Status 1 is for a fault in an input file. Status 75 is for a lack on this machine: no
    // office, an output folder that cannot be written, or a report that cannot be written. Status
    // 2 is for wrong arguments.
    const std::vector<Case> cases{
        {"a damaged file", {"--out", out, damaged, book}, environment(), 1, "] failed: \""},
        {"no office", {"--out", out, book}, noOffice, 75, "LibreOffice is needed for the conversion and was not found"},
        {"an output folder that takes no file", {"--out", closed, book}, environment(), 75,
         "no document can be stored in the folder"},
        {"a report that cannot be written", {"--out", out, "--report", closed + "/r.jsonl", book}, environment(), 75,
         "cannot be written"},
        {"a bad part", {"--shard", "3/3", "--out", out, book}, environment(), 2, "--shard needs K/N"},
        {"skip-done without a report", {"--skip-done", "--out", out, book}, environment(), 2, "--skip-done needs --report"},
        {"a report in no folder", {"--report", path("none/r.jsonl"), "--out", out, book}, environment(), 2,
         "the folder of the report"},
    };
    for (const Case &c : cases) {
        const Finished finished = runProgram(QStringList{"--convert"} + c.arguments, c.environment);
        EXPECT_EQ(finished.status, c.status) << c.what << ": " << qPrintable(finished.errors);
        EXPECT_TRUE(finished.errors.contains(c.says)) << c.what << ": " << qPrintable(finished.errors);
    }
    // After all cases, the output folder holds only the document of the good book, from the runs
    // that could write.
    EXPECT_EQ(documents(out), QStringList{QStringLiteral("book_Data.odt")});
    EXPECT_TRUE(officesRunning().isEmpty());
}

TEST_F(ManyMachinesTest, AnOfficeKilledWhileItStoresLeavesNoDocumentUnderItsName)
{
    bigBook();
    const QString out = folder(QStringLiteral("out"));
    const QString report = path(QStringLiteral("report.jsonl"));

    QProcess program;
    start(program, {"--out", out, "--report", report, "big.ods"});
    // Every running office is killed as soon as the first temporary store file appears. This lands
    // in the middle of the store of the large workbook.
    ASSERT_TRUE(whenTheOfficeStores(program, [] {
        for (const QString &office : officesRunning())
            ::kill(office.toInt(), SIGKILL);
    })) << program.readAllStandardError().constData();
    ASSERT_TRUE(program.waitForFinished(300000));
    const QString errors = QString::fromUtf8(program.readAllStandardError());

    // An office that dies in the middle of a store is counted as a failure of the file, so the
    // status is 1 rather than 75.
    EXPECT_EQ(program.exitCode(), 1) << qPrintable(errors);
    EXPECT_TRUE(errors.contains(QStringLiteral("LibreOffice ended unexpectedly"))) << qPrintable(errors);
    // Nothing under the document's name, nor a part of it anywhere.
    EXPECT_EQ(filesBelow(out), QStringList()) << qPrintable(errors);
    const std::vector<QJsonObject> files = records(reportLines(report), "file");
    ASSERT_EQ(files.size(), 1u);
    const QJsonObject sheet = files.front().value("sheets").toArray().first().toObject();
    EXPECT_EQ(sheet.value("outcome").toString(), QStringLiteral("failed"));
    EXPECT_FALSE(sheet.contains(QStringLiteral("document")));
    EXPECT_TRUE(sheet.value("reason").toString().contains(QStringLiteral("LibreOffice ended unexpectedly")));
}

TEST_F(ManyMachinesTest, ACopyKilledWhileItsOfficeStoresLeavesNothingBesideTheDocumentsOfItsRestart)
{
    bigBook();
    smallBook(QStringLiteral("small.ods"), 1, false);
    const QString out = folder(QStringLiteral("out"));
    // With one job there is one office, so the store that is watched belongs to the big book,
    // which is listed first.
    const QStringList arguments{"--jobs", "1", "--out", out, "--report", path(QStringLiteral("report.jsonl")),
                                "--skip-done", "big.ods", "small.ods"};

    // The office, left without its copy, may finish the store or be ended
    // in the middle of it by the next copy: neither leaves a file in out.
    QProcess program;
    start(program, arguments);
    // The pid is taken before the kill, because the profile folder of this copy's office is named
    // starting with it.
    const qint64 copy = program.processId();
    // Only the program is killed, with SIGKILL, so it has no chance to end its office or tidy up.
    ASSERT_TRUE(whenTheOfficeStores(program, [&] { ::kill(static_cast<pid_t>(copy), SIGKILL); }))
        << program.readAllStandardError().constData();
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(filesBelow(out), QStringList());
    // Its office lives on, with its sockets in the temporary folder.
    const QDir offices(cache() + QStringLiteral("/Kestrafel/Tablornis/offices"));
    // Beside the profile, the folder of the files handed to its office.
    QStringList profiles = offices.entryList({QStringLiteral("%1-0-*").arg(copy)}, QDir::Dirs);
    // The ".sources" folder matches the same pattern, so it is dropped to leave only the profile.
    profiles.removeIf([](const QString &name) { return name.endsWith(QLatin1String(".sources")); });
    ASSERT_EQ(profiles.size(), 1) << qPrintable(offices.entryList().join(' '));
    const QString profile = offices.filePath(profiles.first());
    // At least one socket still exists, which shows that the orphaned office was left running.
    const QStringList sockets = officeSockets(recordedPipeName(profile), profile);
    EXPECT_TRUE(std::any_of(sockets.begin(), sockets.end(), [](const QString &socket) { return QFileInfo::exists(socket); }));

    // The restart with the same arguments must convert both books. It must also leave no office
    // running and remove the old office's sockets.
    const Finished restart = run(arguments);
    EXPECT_EQ(restart.status, 0) << qPrintable(restart.errors);
    EXPECT_EQ(filesBelow(out), (QStringList{"big_Big.odt", "small_Data.odt"})) << qPrintable(restart.errors);
    EXPECT_TRUE(officesRunning().isEmpty()) << qPrintable(officesRunning().join(' '));
    for (const QString &socket : sockets)
        EXPECT_FALSE(QFileInfo::exists(socket)) << qPrintable(socket);
}

TEST_F(ManyMachinesTest, AnOfficeThatCannotBeStartedAgainStopsTheRunWith75)
{
    for (int i = 1; i <= 5; ++i)
        smallBook(QStringLiteral("books/b%1.ods").arg(i), i, false);
    const QString out = folder(QStringLiteral("out"));
    const QString report = path(QStringLiteral("report.jsonl"));
    // The office starts while the token is there, and never again once it is gone.
    const QString token = path(QStringLiteral("office-may-start"));
    // While this file exists, the wrapper script lets the office start.
    QFile(token).open(QIODevice::WriteOnly);
    const QString wrapper = path(QStringLiteral("soffice"));
    QFile script(wrapper);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The wrapper exits with 1 when the token is missing; otherwise it replaces itself with the
    // real office and passes on every argument.
    script.write(QStringLiteral("#!/bin/sh\n[ -e '%1' ] || exit 1\nexec '%2' \"$@\"\n").arg(token, findSoffice()).toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    QProcessEnvironment failingOffice = environment();
    failingOffice.insert(QStringLiteral("TABLORNIS_SOFFICE"), wrapper);

    QProcess program;
    startProgram(program, {"--convert", "--jobs", "1", "--out", out, "--report", report, "books"}, failingOffice);
    QByteArray errors;
    // The loop waits for the progress prefix of the first of the five files, so that an office is
    // known to be running.
    while (!errors.contains("[1/5]") && program.waitForReadyRead(300000))
        errors += program.readAllStandardError();
    ASSERT_TRUE(errors.contains("[1/5]")) << errors.constData();
    // The token is removed before the offices are killed, so any later attempt to start an office
    // fails.
    QFile::remove(token);
    for (const QString &office : officesRunning())
        ::kill(office.toInt(), SIGKILL);
    ASSERT_TRUE(program.waitForFinished(300000));
    errors += program.readAllStandardError();

    // An office that cannot be started again is a lack on this machine, so the run stops with 75
    // instead of failing each file that remains.
    EXPECT_EQ(program.exitCode(), 75) << errors.constData();
    EXPECT_TRUE(errors.contains("\nthis computer cannot convert: LibreOffice")) << errors.constData();
    // The files left are not failed one by one: another machine takes them.
    const std::vector<QJsonObject> lines = reportLines(report);
    ASSERT_EQ(records(lines, "summary").size(), 1u);
    const QJsonObject summary = records(lines, "summary").front();
    EXPECT_EQ(summary.value("status").toInt(), 75);
    // Exactly one file fails: the one whose office was killed. The rest are left as not started,
    // none counted as stopped, so another machine can take them.
    EXPECT_GE(summary.value("not_started").toInt(), 1) << errors.constData();
    EXPECT_EQ(summary.value("stopped").toInt(), 0) << errors.constData();
    EXPECT_EQ(summary.value("failed").toInt(), 1) << errors.constData();
    const std::vector<QJsonObject> files = records(lines, "file");
    // At least one file record names the machine's problem with a text that starts with
    // "LibreOffice".
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const QJsonObject &record) {
        return record.value("machine_problem").toString().startsWith(QStringLiteral("LibreOffice"));
    }));
    EXPECT_TRUE(officesRunning().isEmpty());
}

} // namespace
