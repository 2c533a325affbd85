/*
 * End-to-end tests of the convert command run as its own process through the fixture's run and
 * start helpers. They check that a folder and named files give the same documents with one job or
 * three, that a bad or missing file fails only itself and gives exit code 1, that a workbook that
 * breaks the office costs only that file, that bad usage gives exit code 2 with a reason and the
 * usage, and that SIGINT or SIGTERM gives exit code 130. Each test writes its workbooks under the
 * fixture's folder and compares stored documents with what the office reads from the sources.
 * Several tests also check that no office, lock, profile or temporary file is left.
 */
#include "commandline/command_fixture.h"
#include "support/zip_workbooks.h"

#include <QScopeGuard>

#include <csignal>
#include <map>

#include <gtest/gtest.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// The list is taken by value, so the caller's copy stays as it was; for example "b_Only.odt" with
// prefix "sub/" becomes "sub/b_Only.odt", which matches the keys of the expected map.
QStringList prefixed(QStringList names, const QString &prefix)
{
    for (QString &name : names)
        name.prepend(prefix);
    return names;
}

TEST_F(ConvertCommandTest, AFolderAndTwoFilesGiveTheSameDocumentsWithOneJobAndWithThree)
{
    // The folder is walked as "Add All Calc Files In Folder" walks it.
    workbook(QStringLiteral("books/a.ods"), {sheet("First", {{"A1", "name"}, {"B3", "12"}}), sheet("Blank", {})});
    workbook(QStringLiteral("books/sub/b.ods"), {sheet("Only", {{"C1", "c1"}, {"A2", "a2"}})});
    // The expected map has no document from "~b.ods" or from "c.xlsx", so the folder walk must
    // leave both out, while "e.xlsx", named directly, is converted.
    workbook(QStringLiteral("books/~b.ods"), {sheet("Skipped", {{"C3", "x"}})});
    workbook(QStringLiteral("books/c.xlsx"), {sheet("Other", {{"C3", "x"}})});
    // A space and a '#' in the folder and file names must carry through to the document name "d
    // #2_S.odt".
    const QString d = workbook(QStringLiteral("my data/d #2.ods"), {sheet("S", {{"D4", "d4"}}), sheet("T", {{"A3", "t"}})});
    const QString e = workbook(QStringLiteral("e.xlsx"), {sheet("E", {{"A1", "e1"}, {"C2", "e2"}})});

    // Each key is a document name and maps to the source workbook and its sheet; sheet "Blank" of
    // a.ods has no entry, so no document may be stored for it.
    const std::map<QString, std::pair<QString, QString>> expected{
        {"a_First.odt", {"books/a.ods", "First"}}, {"sub/b_Only.odt", {"books/sub/b.ods", "Only"}},
        {"d #2_S.odt", {"my data/d #2.ods", "S"}}, {"d #2_T.odt", {"my data/d #2.ods", "T"}},
        {"e_E.odt", {"e.xlsx", "E"}}};
    std::map<QString, QStringList> sets;
    // The same inputs run once with 1 job and once with 3, each into its own folder, and both must
    // give the same sorted list.
    for (const char *jobs : {"1", "3"}) {
        const QString out = folder(QStringLiteral("out") + QLatin1String(jobs));
        const Finished finished = run({"--jobs", jobs, "--out", out, "books", d, e});
        EXPECT_EQ(finished.status, 0) << qPrintable(finished.errors);
        // The per-file line names a file from the folder by the relative path it was found under.
        EXPECT_TRUE(finished.errors.contains(QStringLiteral("] books/sub/b.ods: 1 document\n"))) << qPrintable(finished.errors);
        EXPECT_TRUE(finished.errors.contains(QStringLiteral("Done in "))) << qPrintable(finished.errors);
        // The folder's subfolders are kept.
        sets[jobs] = documents(out) + prefixed(documents(out + QStringLiteral("/sub")), QStringLiteral("sub/"));
        for (const auto &[document, source] : expected) {
            // The office's own reading of the source sheet is the reference, so each document's
            // first table must match those cells exactly.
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
    // The order puts names without a '/' first and those in "sub/" after, each group alphabetical.
    // This matches how `sets` joins the top-level documents and the subfolder's documents.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.contains('/') < b.contains('/') || (a.contains('/') == b.contains('/') && a < b); });
    EXPECT_EQ(sets["1"], names);
    EXPECT_EQ(sets["3"], names);
    EXPECT_TRUE(lockAndTemporaryFiles(dir.path()).isEmpty());
    EXPECT_TRUE(officesRunning().isEmpty());
    EXPECT_TRUE(profilesAndTemporaryFiles().isEmpty());
}

TEST_F(ConvertCommandTest, AListWithOneBadFileExitsWithOneAndConvertsTheGoodOnes)
{
    const QString good1 = workbook(QStringLiteral("good1.ods"), {sheet("S", {{"C3", "one"}})});
    // A text file with a spreadsheet extension, and later a path that does not exist, give the two
    // kinds of failure this test expects.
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
    EXPECT_TRUE(finished.errors.contains(QStringLiteral("] failed: \"%1\": the file is not a spreadsheet.\n").arg(bad)))
        << qPrintable(finished.errors);
    EXPECT_TRUE(finished.errors.contains(QStringLiteral("] failed: \"%1\": the file does not exist.").arg(path("missing.ods"))))
        << qPrintable(finished.errors);
    EXPECT_TRUE(finished.errors.contains(QStringLiteral("good2.ods: 1 document\n"))) << qPrintable(finished.errors);
    // Failed and missing files count in the file total: 4 files given, 2 documents stored, 2
    // failed.
    EXPECT_TRUE(finished.errors.contains(QStringLiteral(": 2 documents, 4 files, 2 failed\n")))
        << qPrintable(finished.errors);
}

TEST_F(ConvertCommandTest, AWorkbookThatBreaksTheOfficeCostsThatFileOnlyAndTheRunGoesOn)
{
    // Every spreadsheet kind of the folder, in its order: the bad workbook first.
    ASSERT_TRUE(writeUnpairedSurrogatesWorkbook(folder(QStringLiteral("books")) + QStringLiteral("/a-bad.xlsx")));
    workbook(QStringLiteral("books/b-good.ods"), {sheet("S", {{"C3", "two"}})});
    workbook(QStringLiteral("books/c-good.csv"), {sheet("S", {{"C3", "three"}})});
    QFile notes(path(QStringLiteral("books/notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    const QString out = folder(QStringLiteral("out"));

    const Finished finished = run({"--jobs", "1", "--ext", "*", "--out", out, "books"});
    EXPECT_EQ(finished.status, 1) << qPrintable(finished.errors);
    // The CSV's one sheet takes the file's own name, which gives "c-good_c-good.odt"; the total of
    // 3 files shows that the empty notes.txt is not counted.
    EXPECT_EQ(documents(out), (QStringList{"b-good_S.odt", "c-good_c-good.odt"})) << qPrintable(finished.errors);
    // The bad file is named exactly once, in its failure line, and not again elsewhere in the
    // output.
    EXPECT_EQ(finished.errors.count(QStringLiteral("a-bad.xlsx")), 1) << qPrintable(finished.errors);
    EXPECT_TRUE(finished.errors.contains(QStringLiteral(": 2 documents, 3 files, 1 failed\n"))) << qPrintable(finished.errors);
    EXPECT_TRUE(officesRunning().isEmpty());
    EXPECT_TRUE(profilesAndTemporaryFiles().isEmpty());
}

TEST_F(ConvertCommandTest, BadUsageExitsWithTwoAReasonAndTheUsage)
{
    const QString out = folder(QStringLiteral("out"));
    // The cases cover no arguments, no input, two destinations or none, bad values for mode,
    // format, jobs and extension, a destination folder that does not exist, and an unknown option.
    const std::vector<QStringList> cases{
        {},
        {"--out", out},
        {"--beside", "--out", out, "a.ods"},
        {"a.ods"},
        {"--mode", "fancy", "--beside", "a.ods"},
        {"--to", "rtf", "--beside", "a.ods"},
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
        // A reason line, a usage line, and an empty part after the final newline make exactly
        // three pieces.
        ASSERT_EQ(lines.size(), 3) << qPrintable(finished.errors);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("tablornis: "))) << qPrintable(finished.errors);
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("usage: tablornis --convert "))) << qPrintable(finished.errors);
    }
    // Usage errors must be reported before any office is started.
    EXPECT_TRUE(officesRunning().isEmpty());

    const Finished help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    // Help goes to standard output with exit code 0, unlike the usage shown after an error.
    EXPECT_TRUE(help.output.startsWith(QStringLiteral("usage: tablornis --convert "))) << qPrintable(help.output);
}

TEST_F(ConvertCommandTest, ASignalInTheMiddleEndsEveryOfficeLeavesNoLockFileAndKeepsTheDocuments)
{
    QStringList books;
    // 8 workbooks of 3 sheets each could give up to 24 documents.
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
        // Reads standard error until the first file's "[1/8]" line appears, waiting up to 300 s
        // for each new chunk of output.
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
        // Fewer than 24 documents shows the run was cut; at least 3 shows the first file's sheets
        // were all kept.
        EXPECT_LT(kept.size(), 24);
        EXPECT_GE(kept.size(), 3);
        // Each kept document must hold a first table of three rows, so a document that was only
        // partly written fails here.
        for (const QString &document : kept)
            EXPECT_EQ(readTextDocument(sharedOfficeContext(), out + QLatin1Char('/') + document).firstTable.size(), 3u)
                << qPrintable(document);
    }
}

} // namespace
