#include "support/office_fixture.h"
#include "support/workbooks.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>
#include <map>

#include <gtest/gtest.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

using Grid = std::vector<std::vector<QString>>;

struct Finished {
    int status = -1;
    QString errors; // standard error
    QString output; // standard output
};

// The program itself, run on the command line with a cache folder of its own,
// where its offices' profiles live, and its own temporary folder.
class ConvertCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(tmp());
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    QString tmp() const { return path(QStringLiteral("tmp")); }
    // Shared by the tests, so that the prepared office profile is made once.
    static QString cache() { return qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/command"); }

    void start(QProcess &process, const QStringList &arguments) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), tmp());
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache());
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir.path());
        process.setReadChannel(QProcess::StandardError);
        process.start(QStringLiteral(TABLORNIS_PROGRAM), QStringList{QStringLiteral("--convert")} + arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    Finished run(const QStringList &arguments) const
    {
        QProcess process;
        start(process, arguments);
        EXPECT_TRUE(process.waitForFinished(600000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()),
                QString::fromUtf8(process.readAllStandardOutput())};
    }

    QString workbook(const QString &name, const std::vector<SheetData> &sheets) const
    {
        QDir().mkpath(QFileInfo(path(name)).path());
        writeWorkbook(sharedOfficeContext(), path(name), sheets);
        return path(name);
    }

    QString folder(const QString &name) const
    {
        QDir().mkpath(path(name));
        return path(name);
    }

    // The program's offices that still run: their profiles are in its cache folder.
    static QStringList officesRunning()
    {
        QStringList found;
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
            if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(cache().toUtf8()))
                found << entry;
        }
        return found;
    }

    // What the program's offices left: profiles, and temporary files.
    QStringList profilesAndTemporaryFiles() const
    {
        const QString profiles = cache() + QStringLiteral("/Kestrafel/Tablornis/offices");
        return QDir(profiles).entryList(QDir::Dirs | QDir::NoDotAndDotDot)
            + QDir(tmp()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

QStringList documents(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.odt")}, QDir::Files, QDir::Name);
}

// Files the office leaves behind when it is ended while it holds a document.
QStringList lockAndTemporaryFiles(const QString &root)
{
    QStringList found;
    QDirIterator it(root, {QStringLiteral(".~lock.*#"), QStringLiteral("lu*.tmp")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

SheetData sheet(const char *name, std::vector<std::pair<QString, QString>> cells)
{
    return {QString::fromUtf8(name), std::move(cells)};
}

TEST_F(ConvertCommandTest, AFolderAndTwoFilesGiveTheSameDocumentsWithOneJobAndWithThree)
{
    // The folder is walked as "Add All Calc Files In Folder" walks it.
    workbook(QStringLiteral("books/a.ods"), {sheet("First", {{"A1", "name"}, {"B3", "12"}}), sheet("Blank", {})});
    workbook(QStringLiteral("books/sub/b.ods"), {sheet("Only", {{"C1", "c1"}, {"A2", "a2"}})});
    workbook(QStringLiteral("books/~b.ods"), {sheet("Skipped", {{"C3", "x"}})});
    workbook(QStringLiteral("books/c.xlsx"), {sheet("Other", {{"C3", "x"}})});
    const QString d = workbook(QStringLiteral("my data/d #2.ods"), {sheet("S", {{"D4", "d4"}}), sheet("T", {{"A3", "t"}})});
    const QString e = workbook(QStringLiteral("e.xlsx"), {sheet("E", {{"A1", "e1"}, {"C2", "e2"}})});

    const std::map<QString, std::pair<QString, QString>> expected{
        {"a_First.odt", {"books/a.ods", "First"}}, {"b_Only.odt", {"books/sub/b.ods", "Only"}},
        {"d #2_S.odt", {"my data/d #2.ods", "S"}}, {"d #2_T.odt", {"my data/d #2.ods", "T"}},
        {"e_E.odt", {"e.xlsx", "E"}}};
    std::map<QString, QStringList> sets;
    for (const char *jobs : {"1", "3"}) {
        const QString out = folder(QStringLiteral("out") + QLatin1String(jobs));
        const Finished finished = run({"--jobs", jobs, "--out", out, "books", d, e});
        EXPECT_EQ(finished.status, 0) << qPrintable(finished.errors);
        EXPECT_TRUE(finished.errors.contains(QStringLiteral("] books/sub/b.ods: 1 document\n"))) << qPrintable(finished.errors);
        EXPECT_TRUE(finished.errors.contains(QStringLiteral("Done in "))) << qPrintable(finished.errors);
        sets[jobs] = documents(out);
        for (const auto &[document, source] : expected) {
            const auto sheets = readWorkbook(sharedOfficeContext(), path(source.first));
            const auto sheetTexts = std::find_if(sheets.begin(), sheets.end(),
                                                 [&](const SheetTexts &texts) { return texts.name == source.second; });
            ASSERT_NE(sheetTexts, sheets.end());
            EXPECT_EQ(readTextDocument(sharedOfficeContext(), out + QLatin1Char('/') + document).firstTable,
                      sheetTexts->cells)
                << jobs << " jobs: " << qPrintable(document);
        }
    }
    QStringList names;
    for (const auto &entry : expected)
        names << entry.first;
    EXPECT_EQ(sets["1"], names);
    EXPECT_EQ(sets["3"], names);
    EXPECT_TRUE(lockAndTemporaryFiles(dir.path()).isEmpty());
    EXPECT_TRUE(officesRunning().isEmpty());
    EXPECT_TRUE(profilesAndTemporaryFiles().isEmpty());
}

TEST_F(ConvertCommandTest, AListWithOneBadFileExitsWithOneAndConvertsTheGoodOnes)
{
    const QString good1 = workbook(QStringLiteral("good1.ods"), {sheet("S", {{"C3", "one"}})});
    const QString bad = path(QStringLiteral("bad.ods"));
    QFile text(bad);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a spreadsheet\n");
    text.close();
    const QString good2 = workbook(QStringLiteral("good2.ods"), {sheet("S", {{"C3", "two"}})});
    const QString out = folder(QStringLiteral("out"));

    const Finished finished = run({"--jobs", "2", "--mode", "plain", "--out", out, good1, bad, path("missing.ods"), good2});
    EXPECT_EQ(finished.status, 1) << qPrintable(finished.errors);
    EXPECT_EQ(documents(out), (QStringList{"good1_S.odt", "good2_S.odt"}));
    // Each failure in plain words on a line of its own, naming its file.
    EXPECT_TRUE(finished.errors.contains(QStringLiteral("] failed: \"%1\": the file is not a spreadsheet. (step 132)\n").arg(bad)))
        << qPrintable(finished.errors);
    EXPECT_TRUE(finished.errors.contains(QStringLiteral("] failed: \"%1\": the file does not exist.").arg(path("missing.ods"))))
        << qPrintable(finished.errors);
    EXPECT_TRUE(finished.errors.contains(QStringLiteral("good2.ods: 1 document\n"))) << qPrintable(finished.errors);
    EXPECT_TRUE(finished.errors.contains(QStringLiteral(": 2 documents, 4 files, 2 failed\n")))
        << qPrintable(finished.errors);
}

TEST_F(ConvertCommandTest, BadUsageExitsWithTwoAReasonAndTheUsage)
{
    const QString out = folder(QStringLiteral("out"));
    const std::vector<QStringList> cases{
        {},
        {"--out", out},
        {"--beside", "--out", out, "a.ods"},
        {"a.ods"},
        {"--mode", "fancy", "--beside", "a.ods"},
        {"--jobs", "0", "--beside", "a.ods"},
        {"--jobs=two", "--beside", "a.ods"},
        {"--out", path("nowhere"), "a.ods"},
        {"--colour", "--beside", "a.ods"},
        {"--beside", "a.ods", "--ext"},
        {"--ext=", "--beside", "a.ods"},
    };
    for (const QStringList &arguments : cases) {
        const Finished finished = run(arguments);
        const QStringList lines = finished.errors.split(QLatin1Char('\n'));
        EXPECT_EQ(finished.status, 2) << qPrintable(arguments.join(' '));
        ASSERT_EQ(lines.size(), 3) << qPrintable(finished.errors);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("tablornis: "))) << qPrintable(finished.errors);
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("usage: tablornis --convert "))) << qPrintable(finished.errors);
    }
    EXPECT_TRUE(officesRunning().isEmpty());

    const Finished help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.startsWith(QStringLiteral("usage: tablornis --convert "))) << qPrintable(help.output);
}

TEST_F(ConvertCommandTest, ASignalInTheMiddleEndsEveryOfficeLeavesNoLockFileAndKeepsTheDocuments)
{
    QStringList books;
    for (int i = 1; i <= 8; ++i)
        books << workbook(QStringLiteral("books/book%1.ods").arg(i),
                          {sheet("A", {{"C3", "a"}}), sheet("B", {{"C3", "b"}}), sheet("C", {{"C3", "c"}})});
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        const QString out = folder(QStringLiteral("out%1").arg(signalNumber));
        QProcess process;
        start(process, {"--jobs", "2", "--out", out, "books"});
        // A test that ends early still lets the program end its offices.
        const auto stopProgram = qScopeGuard([&] {
            if (process.state() != QProcess::NotRunning) {
                process.terminate();
                process.waitForFinished(60000);
            }
        });
        // In the middle: once the first file is done, the next ones are in work.
        QByteArray errors;
        while (!errors.contains("[1/8]") && process.waitForReadyRead(300000))
            errors += process.readAllStandardError();
        ASSERT_TRUE(errors.contains("[1/8]")) << errors.constData();
        ::kill(static_cast<pid_t>(process.processId()), signalNumber);
        ASSERT_TRUE(process.waitForFinished(60000));
        errors += process.readAllStandardError();

        EXPECT_EQ(process.exitCode(), 130) << errors.constData();
        EXPECT_TRUE(errors.contains("Stopped after ")) << errors.constData();
        EXPECT_TRUE(officesRunning().isEmpty()) << qPrintable(officesRunning().join(' '));
        EXPECT_TRUE(lockAndTemporaryFiles(dir.path()).isEmpty()) << qPrintable(lockAndTemporaryFiles(dir.path()).join(QLatin1Char(' ')));
        EXPECT_TRUE(profilesAndTemporaryFiles().isEmpty()) << qPrintable(profilesAndTemporaryFiles().join(QLatin1Char(' ')));
        // Every document stored before the signal is whole.
        const QStringList kept = documents(out);
        EXPECT_LT(kept.size(), 24);
        EXPECT_GE(kept.size(), 3);
        for (const QString &document : kept)
            EXPECT_EQ(readTextDocument(sharedOfficeContext(), out + QLatin1Char('/') + document).firstTable.size(), 3u)
                << qPrintable(document);
    }
}

} // namespace
