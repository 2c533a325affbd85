/*
 * Checks that a run of conversions survives inputs and failures the office cannot handle: files it
 * cannot read or that are not spreadsheets, an office that stops answering, breaks off its
 * connection or is killed, and an output folder that cannot be written. Each test builds its
 * inputs in the fixture's folder, runs them through SheetTransfer with convert, then reads the
 * reporter's entries per source file with stepsFor, the stored documents with outputs, and
 * leftover lock files with lockFiles. A failing file must cost only itself: the files after it
 * still convert, and the sources are fingerprinted before and after to show they were not touched.
 * A short office deadline is set through the TABLORNIS_OFFICE_TIMEOUT environment variable around
 * only the call that needs it.
 */
#include "transfer/sheet_transfer.h"
#include "platform/wait_seconds.h"
#include "support/transfer_fixture.h"
#include "support/zip_workbooks.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <functional>
#include <map>

#include <gtest/gtest.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// Bytes and modification time of a file, to show it was left alone.
struct Fingerprint {
    QByteArray hash;
    QDateTime modified;
    // The defaulted comparison needs both the SHA-256 of the bytes and the modification time to
    // match, so rewriting a file with the same bytes still counts as a change.
    bool operator==(const Fingerprint &) const = default;
};

Fingerprint fingerprint(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    // Reads the whole file at once and hashes it, and takes the time from QFileInfo separately.
    return {QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256), QFileInfo(path).lastModified()};
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // ASSERT_TRUE in a void helper returns only from this helper; the calling test goes on and its
    // own checks catch the missing file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Empty bytes give a 0-byte file, as for empty.ods; the QFile destructor closes and flushes
    // it.
    file.write(bytes);
}

class OfficeRobustnessTest : public TransferFixture {
protected:
    // Converts the files in one run; `pause` stands in for the half-second pause after each copy.
    void convert(const QStringList &files, std::function<void()> pause = {}, PasteLimits limits = {})
    {
        // A new SheetTransfer per call, so each convert is a separate run, while the fixture's
        // reporter keeps the reports of every call in the test.
        SheetTransfer transfer(
            sharedOffice(), options,
            [&](double seconds) {
                // The hook runs before the real wait, so whatever a test does there happens while
                // the transfer is idle and waiting on the office.
                if (pause)
                    pause();
                WaitSeconds(seconds);
            },
            [] { QCoreApplication::processEvents(); }, limits);
        for (const QString &file : files) {
            // The trap's location is the file's own path, which is what stepsFor filters on to
            // tell one file's reports from another's.
            Trap trap(reporter, file);
            transfer.convertFile(trap, file);
        }
    }

    // The steps reported for one source file, in order.
    std::vector<int> stepsFor(const QString &file) const
    {
        std::vector<int> lines;
        // Keeps the order of reporting; an empty result means the file went through with no
        // report.
        for (const Report &report : reporter.reports)
            if (report.location == file)
                lines.push_back(report.line);
        return lines;
    }

    QStringList lockFiles() const
    {
        QStringList found;
        // Searches the fixture folder and all below it for the hidden ".~lock.*" files the office
        // keeps beside documents it has open; none left after a run means every opened document
        // was closed.
        QDirIterator it(dir.path(), {QStringLiteral(".~lock.*")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    QStringList outputs() const { return TransferFixture::outputs(outDir()); }
};

TEST_F(OfficeRobustnessTest, FilesTheOfficeCannotReadAreReportedAtTheirStepsAndTheRunGoesOn)
{
    const QString good = goodWorkbook(QStringLiteral("good.ods"));
    writeWorkbook(sharedOfficeContext(), path(QStringLiteral("locked.ods")),
                  {{QStringLiteral("S"), {{QStringLiteral("C3"), QStringLiteral("x")}}}}, QStringLiteral("pw"));
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    // The first 3000 bytes of a valid workbook: a cut-off archive that the office cannot load.
    writeFile(path(QStringLiteral("truncated.ods")), goodFile.readAll().left(3000));
    writeFile(path(QStringLiteral("empty.ods")), {});
    writeFile(path(QStringLiteral("notes.txt")), "plain\ntext\n");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path(QStringLiteral("picture.png"))));
    // A folder named like a workbook, so the extension alone cannot tell it apart from a file.
    QDir().mkpath(path(QStringLiteral("folder.ods")));

    const std::vector<int> notOpened{124}; // once: nothing that needs the file is tried
    const std::vector<std::pair<QString, std::vector<int>>> cases{
        {QStringLiteral("locked.ods"), notOpened},
        {QStringLiteral("truncated.ods"), notOpened},
        {QStringLiteral("picture.png"), notOpened},
        {QStringLiteral("notes.txt"), {132}}, // opens, but as a text document
        {QStringLiteral("folder.ods"), notOpened},
        // The office would open it as a new, blank workbook: it is refused before.
        {QStringLiteral("empty.ods"), notOpened},
    };
    QStringList files;
    std::map<QString, Fingerprint> before;
    for (const auto &[name, steps] : cases) {
        files << path(name);
        // Fingerprints are taken before the run for every input, including the good one, and
        // compared after it.
        before[path(name)] = fingerprint(path(name));
    }
    files << good;
    before[good] = fingerprint(good);

    // All failing files and then the good one in a single run, so the good document being stored
    // shows the run went on past every failure.
    convert(files);

    for (const auto &[name, steps] : cases)
        EXPECT_EQ(stepsFor(path(name)), steps) << qPrintable(name);
    // The first report whose location is empty.ods; its wording is checked exactly, as this file
    // is refused before the office sees it.
    const auto empty = std::find_if(reporter.reports.begin(), reporter.reports.end(),
                                    [&](const Report &report) { return report.location == path(QStringLiteral("empty.ods")); });
    ASSERT_NE(empty, reporter.reports.end());
    EXPECT_EQ(empty->description,
              QStringLiteral("\"%1\": the file is empty (0 bytes), so it holds no spreadsheet.").arg(path(QStringLiteral("empty.ods"))));
    EXPECT_TRUE(stepsFor(good).empty());
    EXPECT_EQ(outputs(), QStringList{"good_S.odt"});
    // On failure the message lists the lock files found, separated by spaces.
    EXPECT_TRUE(lockFiles().isEmpty()) << qPrintable(lockFiles().join(QLatin1Char(' ')));
    for (const auto &[file, print] : before)
        EXPECT_EQ(fingerprint(file), print) << qPrintable(file);
}

TEST_F(OfficeRobustnessTest, AFileThatMakesTheOfficeSpinTimesOutAndTheNextFileConverts)
{
    const QString first = goodWorkbook(QStringLiteral("first.ods"));
    const QString last = goodWorkbook(QStringLiteral("last.ods"));
    const QString endless = path(QStringLiteral("endless.fods"));
    // endlessRows comes from the test support and is written as a flat .fods file.
    writeFile(endless, endlessRows);
    const Fingerprint endlessBefore = fingerprint(endless);

    // Only the spinning file has the short deadline: on a loaded machine an
    // ordinary file may take longer than 5 seconds.
    convert({first});
    qputenv("TABLORNIS_OFFICE_TIMEOUT", "5");
    convert({endless});
    qunsetenv("TABLORNIS_OFFICE_TIMEOUT");
    convert({last}); // on the office started again after the deadline

    // Reported once; what needed that office is skipped, not reported again.
    EXPECT_EQ(stepsFor(endless), std::vector<int>{124});
    // The reporter holds reports from all three calls, but first gave none, so the front report is
    // the one for the spinning file.
    EXPECT_EQ(reporter.reports.front().description,
              QStringLiteral("\"%1\": LibreOffice did not answer within 5 seconds and was restarted; the file was not converted.")
                  .arg(endless));
    EXPECT_TRUE(stepsFor(first).empty());
    EXPECT_TRUE(stepsFor(last).empty());
    EXPECT_EQ(outputs(), (QStringList{"first_S.odt", "last_S.odt"}));
    EXPECT_TRUE(lockFiles().isEmpty()) << qPrintable(lockFiles().join(QLatin1Char(' ')));
    // Killing and restarting the office must leave the source file as it was.
    EXPECT_EQ(fingerprint(endless), endlessBefore);
}

TEST_F(OfficeRobustnessTest, AWorkbookWhoseTextsTheOfficeCannotPassOnCostsThatFileOnly)
{
    // The office loads it, then breaks off the connection over its texts.
    const QString bad = path(QStringLiteral("surrogates.xlsx"));
    ASSERT_TRUE(writeUnpairedSurrogatesWorkbook(bad));
    const QString good = goodWorkbook(QStringLiteral("good.ods"));

    convert({bad, good});
    // Exactly one report for the bad file, as its only sheet fails; the front report is therefore
    // that one, since it is converted first.
    ASSERT_EQ(stepsFor(bad).size(), 1u);
    EXPECT_EQ(reporter.reports.front().description,
              QStringLiteral("Sheet \"Bad\" of \"%1\": LibreOffice broke off the connection and is started again; "
                             "this sheet was not converted.")
                  .arg(bad));
    // On the office started in its place.
    EXPECT_TRUE(stepsFor(good).empty());
    // Only the good workbook is stored: no document is kept for the sheet that was broken off.
    EXPECT_EQ(outputs(), QStringList{"good_S.odt"});
}

TEST_F(OfficeRobustnessTest, ASheetTheOfficeCannotFinishInTimeCostsThatSheetOnly)
{
    // Thousands of rows in one "Remove Cell Format" paste take the office many
    // minutes; the paste is made one block here, as the office cannot finish it.
    SheetData slow{QStringLiteral("Slow"), {}};
    // 3000 rows by 10 columns is 30,000 texts on the second of four sheets.
    for (int row = 0; row < 3000; ++row) {
        slow.block.emplace_back();
        for (int column = 0; column < 10; ++column)
            slow.block.back().push_back(QStringLiteral("r%1c%2").arg(row).arg(column));
    }
    const auto small = [](const char *name) {
        return SheetData{QString::fromUtf8(name), {{QStringLiteral("C3"), QString::fromUtf8(name)}}};
    };
    const QString book = path(QStringLiteral("book.ods"));
    writeWorkbook(sharedOfficeContext(), book, {small("First"), slow, small("Third"), small("Fourth")});
    const QString next = goodWorkbook(QStringLiteral("next.ods"));
    options.value.option1 = false;
    options.value.option2 = true;

    PasteLimits onePaste;
    // A million cells is far above the sheet's 30,000, so the whole sheet goes into a single
    // paste, as the comment above asks.
    onePaste.plainCells = 1000000;
    // A 20-second deadline for the whole call, unset right after so later tests use the default.
    qputenv("TABLORNIS_OFFICE_TIMEOUT", "20");
    convert({book, next}, {}, onePaste);
    qunsetenv("TABLORNIS_OFFICE_TIMEOUT");

    // Names come out sorted; Slow is missing while the sheets before and after it, and the next
    // workbook, are stored.
    EXPECT_EQ(outputs(), (QStringList{"book_First.odt", "book_Fourth.odt", "book_Third.odt", "next_S.odt"}));
    // Fourth's only text is in C3, so its table runs from A1 to C3: a 3 by 3 grid with the text in
    // the last cell.
    EXPECT_EQ(readTextDocument(sharedOfficeContext(), outDir() + QStringLiteral("/book_Fourth.odt")).firstTable,
              (std::vector<std::vector<QString>>{{"", "", ""}, {"", "", ""}, {"", "", "Fourth"}}));
    const std::vector<int> steps = stepsFor(book);
    ASSERT_GE(steps.size(), 1u);
    // One or two reports for the workbook are accepted, but every report of the run must be about
    // sheet Slow, and the first one must be the timeout.
    EXPECT_LE(steps.size(), 2u);
    for (const Report &report : reporter.reports)
        EXPECT_TRUE(report.description.startsWith(QStringLiteral("Sheet \"Slow\" of \"%1\": ").arg(book)))
            << qPrintable(report.description);
    EXPECT_TRUE(reporter.reports.front().description.contains(QStringLiteral("did not answer within 20 seconds")));
    EXPECT_TRUE(stepsFor(next).empty());
    EXPECT_TRUE(lockFiles().isEmpty()) << qPrintable(lockFiles().join(QLatin1Char(' ')));
}

TEST_F(OfficeRobustnessTest, AnOfficeKilledDuringAFileFailsItsRemainingStepsAndTheNextFileConverts)
{
    const QString first = goodWorkbook(QStringLiteral("first.ods"));
    const QString second = goodWorkbook(QStringLiteral("second.ods"));
    // Set on the first pause so only one kill happens; later pauses return at once.
    bool killed = false;
    convert({first, second}, [&] {
        if (killed)
            return;
        killed = true;
        // ASSERT_NE inside the lambda only returns from the lambda; the check matters because
        // killpg with 0 signals the caller's own process group, which would kill the test itself.
        ASSERT_NE(sharedOffice().processGroup(), 0);
        ::killpg(sharedOffice().processGroup(), SIGKILL); // from outside, as a crash would
    });

    // Shows that at least one pause happened, so the kill really took place during the first file.
    ASSERT_TRUE(killed);
    // The first file's sheet is reported once, and the second file converts on the office started
    // again.
    EXPECT_EQ(stepsFor(first), std::vector<int>{156});
    EXPECT_EQ(reporter.reports.front().description,
              QStringLiteral("Sheet \"S\" of \"%1\": LibreOffice ended unexpectedly and is started again; this sheet was not converted.")
                  .arg(first));
    EXPECT_TRUE(stepsFor(second).empty());
    EXPECT_EQ(outputs(), QStringList{"second_S.odt"});
    EXPECT_TRUE(lockFiles().isEmpty()) << qPrintable(lockFiles().join(QLatin1Char(' ')));
}

TEST_F(OfficeRobustnessTest, AnOutputFolderThatCannotBeWrittenFailsTheFileOnceAndTheRunGoesOn)
{
    const QString first = goodWorkbook(QStringLiteral("first.ods"));
    const QString second = goodWorkbook(QStringLiteral("second.ods"));
    // text1 is the output folder here, as it is set back to outDir() for the second file.
    options.value.text1 = QStringLiteral("/proc"); // not even root may create files there
    convert({first});
    options.value.text1 = outDir();
    convert({second});
    // The unwritable folder is reported once, at the same step as a file that cannot be opened,
    // and not again for each sheet.
    EXPECT_EQ(stepsFor(first), std::vector<int>{124});
    EXPECT_TRUE(reporter.reports.front().description.contains(QStringLiteral("no document can be stored in the folder \"/proc\"")))
        << qPrintable(reporter.reports.front().description);
    EXPECT_TRUE(stepsFor(second).empty());
    EXPECT_EQ(outputs(), QStringList{"second_S.odt"});
}

} // namespace
