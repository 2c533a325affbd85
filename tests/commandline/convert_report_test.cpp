/*
 * Unit tests for ConvertReport that write into a memory stream and use a clock the test sets. They
 * cover plain lines per file with failures and a summary, a terminal bar with the time left, a bar
 * that fits the terminal's width, cell counts and the current step while a file is in work, and
 * the cases that count as no failure. ReportText owns the stream and hands the report a lambda
 * that reads its elapsedMs field. Each test moves the clock, feeds outcomes or progress, and
 * compares the text, often only the part after the last clear-line sequence the bar uses.
 */
#include "commandline/convert_report.h"

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

using namespace tablornis;

namespace {

// A report written into memory, with a clock the test sets.
class ReportText {
public:
    explicit ReportText(bool terminal)
        : m_stream(open_memstream(&m_buffer, &m_size)), report(m_stream, terminal, [this] { return elapsedMs; })
    {
    }
    ~ReportText()
    {
        // The stream is closed before the buffer is freed: with open_memstream the caller owns the
        // buffer, and closing finalises it.
        std::fclose(m_stream);
        std::free(m_buffer);
    }
    QString text()
    {
        // With open_memstream, m_buffer and m_size only show what has been written after a flush.
        std::fflush(m_stream);
        return QString::fromUtf8(m_buffer, static_cast<qsizetype>(m_size));
    }

private:
    char *m_buffer = nullptr;
    size_t m_size = 0;
    std::FILE *m_stream;

public:
    // The report reads this through the lambda each time it needs the time, so setting it before a
    // call decides the time left and the total shown.
    qint64 elapsedMs = 0;
    ConvertReport report;
};

FileOutcome outcome(const char *path, int documents, std::vector<StepFailure> failures = {}, bool stopped = false)
{
    // Only the path, document count, failures and stopped flag come from the arguments; every
    // other field is zero or empty.
    return {QString::fromUtf8(path), documents, 0, std::move(failures), stopped, {}, 0, {}};
}

// As the transfer describes them: naming the file, and the sheet where one
// is concerned; what followed from a failure of the same sheet is not repeated.
const std::vector<StepFailure> unstored{
    {166, "Sheet \"S\" of \"x.ods\": LibreOffice could not paste the cells."},
    {194, "Sheet \"S\" of \"x.ods\": the document could not be stored as \"/o/x_S.odt\"."},
    {194, "Sheet \"a: b\" of \"x.ods\": the document could not be stored as \"/o/x_a: b.odt\"."},
    {206, "\"x.ods\": the file could not be closed."},
    {208, "\"x.ods\": nothing to close."}};

TEST(ConvertReportTest, ALineForEachFileAsItEndsFailuresInPlainWordsAndASummary)
{
    ReportText out(false);
    // 5 files set, 4 done: one of them stopped and one with failures, so the summary shows 3 done,
    // 1 cut, 1 not started and 1 failed. Documents are 3 + 1 + 2 + 1 = 7.
    out.report.setTotal(5);
    out.report.fileDone(outcome("a b.ods", 3));
    out.report.fileDone(outcome("one.ods", 1));
    out.report.fileDone(outcome("x.ods", 2, unstored));
    out.report.fileDone(outcome("y.ods", 1, {{156, "LibreOffice ended"}}, true));
    out.elapsedMs = 83400;
    // finish(true) gives the "Stopped after" summary; 83,400 ms is shown as "1 min 23 s".
    out.report.finish(true);
    // Of x.ods's five failures only three lines appear: the store of sheet "S", whose paste had
    // already failed, and the last file-level one are left out.
    EXPECT_EQ(out.text(), "[1/5] a b.ods: 3 documents\n"
                          "[2/5] one.ods: 1 document\n"
                          "[3/5] x.ods: 2 documents\n"
                          "[3/5] failed: Sheet \"S\" of \"x.ods\": LibreOffice could not paste the cells.\n"
                          "[3/5] failed: Sheet \"a: b\" of \"x.ods\": the document could not be stored as \"/o/x_a: b.odt\".\n"
                          "[3/5] failed: \"x.ods\": the file could not be closed.\n"
                          "[4/5] y.ods: stopped, 1 document kept\n"
                          "Stopped after 1 min 23 s: 7 documents, 3 files done, 1 cut, 1 not started, 1 failed\n");
    EXPECT_TRUE(out.report.anyFailure());
}

TEST(ConvertReportTest, OnATerminalABarWithTheTimeLeftStandsInForTheLinesOfGoodFiles)
{
    ReportText out(true);
    out.report.setColumns([] { return 80; });
    out.report.setTotal(3);
    EXPECT_TRUE(out.text().endsWith(QStringLiteral("[------------------------------] 0/3 files, 0 documents, "
                                                   "time left unknown yet")));
    // After 40 s with 1 of 3 files done, the bar has 10 of its 30 marks, and the time left is 40 s
    // for each of the 2 files to come, which is 1:20.
    out.elapsedMs = 40000;
    out.report.fileDone(outcome("a.ods", 2));
    // On a terminal a good file gets no line of its own; only the bar is redrawn.
    EXPECT_FALSE(out.text().contains(QStringLiteral("a.ods")));
    EXPECT_TRUE(out.text().endsWith(QStringLiteral("[##########--------------------] 1/3 files, 2 documents, 1:20 left")));
    out.report.fileDone(outcome("x.ods", 0, {{124, "gone"}}));
    out.elapsedMs = 61000;
    out.report.fileDone(outcome("c.ods", 1));
    out.report.finish(false);
    const QString text = out.text();
    // A failed file's line starts with a carriage return and a clear-line sequence, so it replaces
    // the bar before it is printed.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\033[K[2/3] x.ods: failed: gone\n"))) << qPrintable(text);
    // finish(false) at 61,000 ms gives "Done in 1 min 1 s", with 2 + 0 + 1 = 3 documents.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\033[KDone in 1 min 1 s: 3 documents, 3 files, 1 failed\n")));
}

TEST(ConvertReportTest, TheBarFitsTheTerminalAndFollowsItsWidth)
{
    ReportText out(true);
    int columns = 50;
    out.report.setColumns([&] { return columns; });
    out.report.setTotal(4);
    out.report.fileDone(outcome("a.ods", 2));
    const auto lastDrawing = [&] { return out.text().split(QStringLiteral("\r\033[K")).last(); };
    // The last column stays free.
    EXPECT_EQ(lastDrawing(), QStringLiteral("[###----------] 1/4 files, 2 documents, 0:00 left"));
    for (const int narrower : {30, 12, 1}) {
        columns = narrower;
        out.report.refresh();
        // For 1 column the limit is 2, so the drawing may be at most one character.
        EXPECT_LT(lastDrawing().size(), std::max(narrower, 2)) << narrower;
    }
    columns = 200;
    out.report.refresh();
    // At 200 columns the bar stops at 30 wide: a quarter of 30 is 7.5, which gives 7 marks.
    EXPECT_TRUE(lastDrawing().startsWith(QStringLiteral("[#######-----------------------] 1/4"))) << qPrintable(lastDrawing());
}

TEST(ConvertReportTest, OnceAFileIsInWorkTheBarCountsItsCellsAndNamesTheStepAndTheSummaryTheCutSheet)
{
    ReportText out(true);
    out.report.setColumns([] { return 120; });
    out.report.setTotal(1);
    const auto lastDrawing = [&] { return out.text().split(QStringLiteral("\r\033[K")).last(); };
    FileProgress progress;
    progress.step = FileProgress::Step::Pasting;
    progress.sheets = 1;
    progress.sheetName = QStringLiteral("S");
    progress.sheetCells = progress.fileCells = 1000000;
    progress.cellsDone = progress.fileCellsDone = 420000;
    out.elapsedMs = 42000;
    out.report.fileMoved(QStringLiteral("big.ods"), progress);
    // 420,000 of 1,000,000 cells gives 12 of 30 marks. At 42 s for 42% done, the remaining 58%
    // takes 58 s, shown as 0:58.
    EXPECT_EQ(lastDrawing(), QStringLiteral("[############------------------] 0/1 files, 420,000/1,000,000 cells, "
                                            "0 documents, 0:58 left"));
    progress.step = FileProgress::Step::Storing;
    progress.cellsDone = progress.fileCellsDone = 1000000;
    out.report.fileMoved(QStringLiteral("big.ods"), progress);
    // In the storing step the bar is full, the step is named, and no time is left.
    EXPECT_EQ(lastDrawing(), QStringLiteral("[##############################] 0/1 files, 1,000,000/1,000,000 cells, "
                                            "storing, 0 documents, 0:00 left"));
    out.report.fileDone(outcome("big.ods", 0, {}, true));
    out.report.finish(true);
    // The summary names the sheet and file from the last progress report; under a minute the time
    // is shown in tenths of a second, "42.0 s".
    EXPECT_TRUE(out.text().endsWith(QStringLiteral("Stopped after 42.0 s: 0 documents, 0 files done, 1 cut, 0 not started, "
                                                   "0 failed; stopped in sheet \"S\" of \"big.ods\"\n")))
        << qPrintable(out.text());
}

TEST(ConvertReportTest, AWorkbookWithoutContentSaysSoAndIsNoFailure)
{
    ReportText out(true);
    out.report.setColumns([] { return 80; });
    out.report.setTotal(1);
    FileOutcome blank = outcome("blank.ods", 0);
    blank.sheetsSkipped = 2;
    out.report.fileDone(blank);
    // A file with skipped sheets and no documents gets its own line even on a terminal, and it is
    // not a failure.
    EXPECT_TRUE(out.text().contains(QStringLiteral("[1/1] blank.ods: 0 documents: no sheet has content beyond A1:B2\n")));
    EXPECT_FALSE(out.report.anyFailure());
}

TEST(ConvertReportTest, ABatchWithoutFailuresIsNoFailure)
{
    ReportText out(false);
    out.report.setTotal(1);
    out.report.fileDone(outcome("a.ods", 0));
    out.report.finish(false);
    EXPECT_FALSE(out.report.anyFailure());
    // "1 file" is singular, and 0 ms is shown as "0.0 s".
    EXPECT_EQ(out.text(), "[1/1] a.ods: 0 documents\nDone in 0.0 s: 0 documents, 1 file, 0 failed\n");
    out.report.problem(QStringLiteral("books: Permission denied"));
    // A problem reported after finish still makes anyFailure true.
    EXPECT_TRUE(out.report.anyFailure());
}

} // namespace
