/*
 * Tests the bound on the number of cells in one sheet: a sheet over the bound is refused with a
 * single message line, and the next file still converts.
 */
#include "command_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tablornis::testing;

namespace {

TEST_F(ConvertCommandTest, ASheetDownToItsLastRowIsToldInOneLineBeforeAnyPasteAndTheNextFileConverts)
{
    const QString tall = path(QStringLiteral("tall.fods"));
    QFile file(tall);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contentToTheLastRow(4));
    file.close();
    const QString good = workbook(QStringLiteral("good.ods"), {sheet("S", {{"C3", "x"}})});
    const QString out = folder(QStringLiteral("out"));

    // Status 1 because one file failed, even though good.ods was converted.
    const Finished finished = run({"--jobs", "1", "--out", out, tall, good});
    EXPECT_EQ(finished.status, 1) << qPrintable(finished.errors);
    EXPECT_EQ(documents(out), QStringList{QStringLiteral("good_S.odt")});
    const QStringList told = finished.errors.split(QLatin1Char('\n')).filter(QStringLiteral("tall.fods"));
    ASSERT_EQ(told.size(), 1) << qPrintable(finished.errors);
    // Cells are rows times columns, 1,048,576 × 4 = 4,194,304, and the message names the
    // --max-cells value that would let the sheet through.
    EXPECT_TRUE(told[0].contains(QStringLiteral("Sheet \"Tall\"")) && told[0].contains(QStringLiteral("1,048,576 rows by 4 columns (4,194,304 cells)"))
                && told[0].contains(QStringLiteral("--max-cells 4194304")))
        << qPrintable(told[0]);
}

TEST_F(ConvertCommandTest, MaxCellsMovesTheBoundOfOneSheet)
{
    // A1:C3, nine cells.
    const QString book = workbook(QStringLiteral("nine.ods"), {sheet("S", {{"C3", "x"}})});
    const QString out = folder(QStringLiteral("out"));
    // Nine cells against a bound of 8 are refused; at 9 they are accepted, so the bound is
    // inclusive.
    const Finished refused = run({"--max-cells", "8", "--out", out, book});
    EXPECT_EQ(refused.status, 1) << qPrintable(refused.errors);
    EXPECT_TRUE(refused.errors.contains(QStringLiteral("3 rows by 3 columns (9 cells), more than the 8 cells")))
        << qPrintable(refused.errors);
    EXPECT_TRUE(documents(out).isEmpty());

    const Finished taken = run({"--max-cells", "9", "--out", out, book});
    EXPECT_EQ(taken.status, 0) << qPrintable(taken.errors);
    EXPECT_EQ(documents(out), QStringList{QStringLiteral("nine_S.odt")});

    // A zero and a non-number are usage errors, status 2.
    for (const char *bad : {"0", "many"})
        EXPECT_EQ(run({"--max-cells", bad, "--out", out, book}).status, 2) << bad;
}

} // namespace
