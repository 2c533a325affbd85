#include "convert/conversion_run_fixture.h"

#include <QTimer>

#include <algorithm>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// The bar moves within the file's share as the blocks of a sheet arrive, and
// names what the office does meanwhile.
TEST_F(ConversionRunTest, TheBarMovesWithinTheFilesShareAsTheBlocksOfASheetArrive)
{
    const QString big = workbookOf(QStringLiteral("big.ods"), {QStringLiteral("S")}, {QStringLiteral("S")});
    window.items = {big, goodWorkbook(QStringLiteral("next.ods"))};
    ConversionRun blocks(inBlocksOf(50)); // 4 blocks of 10 rows
    std::vector<double> whileFirst;
    blocks.fileDone = [&](const QString &path, int) {
        if (path == big)
            whileFirst = window.values;
    };
    QStringList texts;
    window.onProgressText = [&] { texts << window.progressText; };

    blocks.PushButton2_Click();

    ASSERT_FALSE(whileFirst.empty());
    EXPECT_EQ(whileFirst.front(), 0); // the first file's share is 0 to 50
    EXPECT_TRUE(std::any_of(whileFirst.begin(), whileFirst.end(), [](double value) { return value > 0 && value < 50; }));
    EXPECT_TRUE(std::is_sorted(whileFirst.begin(), whileFirst.end()));
    EXPECT_EQ(whileFirst.back(), 50);
    for (const char *text : {"Processing: big.ods, sheet \"S\": 50 of 200 cells",
                             "Processing: big.ods, sheet \"S\": 150 of 200 cells",
                             "Processing: big.ods, sheet \"S\": storing the document"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(outputs(), (QStringList{"big_S.odt", "next_S.odt"}));
    EXPECT_TRUE(reporter.reports.empty());
    expectIdleAfterwards(window.items);
}

// Asked in the middle of a sheet of many blocks, while the office works on
// the next one: the office is ended there and then, the sheet stores nothing.
TEST_F(ConversionRunTest, AStopNowEndsTheOfficeAndTheSheetInWorkAndTheNextRunStartsAFreshOne)
{
    const QString book = workbookOf(QStringLiteral("book.ods"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                                    {QStringLiteral("B")});
    const QString next = goodWorkbook(QStringLiteral("next.ods"));
    window.items = {book, next};
    ConversionRun stopping(inBlocksOf(25)); // sheet B in 8 blocks
    const QString firstBlockOfB = QStringLiteral("Processing: book.ods, sheet \"B\": 25 of 200 cells");
    bool asked = false;
    bool officeEndedAtOnce = false;
    QString shownAtStop;
    QStringList texts;
    window.onProgressText = [&] {
        texts << window.progressText;
        if (asked || window.progressText != firstBlockOfB)
            return;
        asked = true;
        // Comes while the run waits for the office: the next block's call, or
        // the one after it when that call returned before the run looked.
        QTimer::singleShot(0, [&] {
            shownAtStop = window.progressText;
            stopping.stopNow();
            officeEndedAtOnce = !sharedOffice().isRunning();
        });
    };

    stopping.PushButton2_Click();

    ASSERT_TRUE(asked);
    EXPECT_TRUE(officeEndedAtOnce);
    EXPECT_FALSE(sharedOffice().isRunning());
    // Nothing of sheet B, nor anything half-written, and the bar stood where the stop found it.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList{"book_A.odt"});
    ASSERT_GE(texts.size(), 2);
    EXPECT_TRUE(shownAtStop.startsWith(QStringLiteral("Processing: book.ods, sheet \"B\": "))) << qPrintable(shownAtStop);
    EXPECT_EQ(texts[texts.size() - 2], shownAtStop) << qPrintable(texts.join(QLatin1Char('\n')));
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("Stopped in sheet \"B\" of \"%1\".\r\n\r\n1 document written "
                                                             "from 1 file.\r\nNo file had failures.")
                                                  .arg(book)});
    EXPECT_TRUE(reporter.reports.empty());
    expectIdleAfterwards({book, next});

    window.items = {next};
    stopping.PushButton2_Click();
    EXPECT_EQ(prompts.messages().back(), QStringLiteral("Done.\r\n\r\n1 document written from 1 file.\r\nNo file had failures."));
    EXPECT_EQ(outputs(), (QStringList{"book_A.odt", "next_S.odt"}));
}

} // namespace
