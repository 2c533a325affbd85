/*
 * Tests how a sheet larger than one paste is carried across in blocks. Each test writes a workbook
 * through the fixture, converts it with PasteLimits set low, and reads back the stored text
 * document. It then checks table counts, row counts and first and last rows, or, in picture modes,
 * that the pictures draw the sheet's texts. numbered builds predictable cell texts, drawn and
 * concatenated compare them with what was read, and bitmapCopies looks into the stored package
 * itself. convertIn is expected to return an empty list when nothing was reported, and firstReport
 * supplies the report text for failure messages and for the one test that expects a report.
 */
#include "office/document_calls.h"
#include "support/transfer_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

using Grid = std::vector<std::vector<QString>>;

// Texts "r<row>c<column>", counted from 1, with `empty` cells left blank.
Grid numbered(int rows, int columns, const std::function<bool(int row, int column)> &empty = {})
{
    // For example, numbered(2, 3) gives rows {r1c1, r1c2, r1c3} and {r2c1, r2c2, r2c3}. The
    // predicate gets 1-based row and column, so returning true for (1, 2) blanks r1c2; with no
    // predicate no cell is blank.
    Grid grid(rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            grid[row].push_back(empty && empty(row + 1, column + 1) ? QString()
                                                                   : QStringLiteral("r%1c%2").arg(row + 1).arg(column + 1));
    return grid;
}

// Sheets larger than one paste carries: the limits here are small, so that
// the blocks, their joining and the proof are what is tested, not the office's speed.
class BlockTransferTest : public TransferFixture {};

// Whether some picture draws every text of the row.
bool drawn(const TextDocumentContent &content, const std::vector<QString> &row)
{
    // An empty text counts as drawn, and the texts of one row need not be found in the same
    // picture.
    return std::all_of(row.begin(), row.end(), [&](const QString &text) {
        return text.isEmpty() || std::any_of(content.pictureDrawings.begin(), content.pictureDrawings.end(),
                                             [&](const QByteArray &drawing) { return drawsText(drawing, text); });
    });
}

std::vector<QString> concatenated(const std::vector<TextDocumentContent::TableEnds> &tables)
{
    // Puts the first rows of all tables side by side; for a sheet split into bands of columns this
    // rebuilds the sheet's whole first row.
    std::vector<QString> row;
    for (const auto &table : tables)
        row.insert(row.end(), table.first.begin(), table.first.end());
    return row;
}

TEST_F(BlockTransferTest, LongAndWideSheetsArriveWholeInEveryModeAndTheStoredDocumentHoldsThem)
{
    // 300 × 10 = 3000 and 3 × 300 = 900 cells both exceed the 500-cell limits, so each sheet is
    // split, and the single row of 1024 columns is split by columns alone. joinedCells of 5000
    // covers the long sheet's 3000 cells, so it is expected back as one table.
    const Grid longGrid = numbered(300, 10);
    const Grid wideGrid = numbered(3, 300);
    Grid rowGrid(1);
    for (int column = 1; column <= 1024; ++column)
        rowGrid[0].push_back(QString::number(column));
    const QString book = workbook(QStringLiteral("big.ods"), {{QStringLiteral("Long"), {}, false, {}, longGrid},
                                                              {QStringLiteral("Wide"), {}, false, {}, wideGrid},
                                                              {QStringLiteral("Row"), {}, false, {}, rowGrid}});
    PasteLimits limits;
    limits.tableCells = 500;
    limits.plainCells = 500;
    limits.joinedCells = 5000;
    for (const PasteMode &mode : pasteModes) {
        EXPECT_TRUE(convertIn(mode, book, limits).empty()) << mode.name << ": " << qPrintable(firstReport());
        const auto longDoc = stored(mode, QStringLiteral("big_Long.odt"));
        const auto wideDoc = stored(mode, QStringLiteral("big_Wide.odt"));
        const auto rowDoc = stored(mode, QStringLiteral("big_Row.odt"));
        // Picture modes give no tables; only the first and last rows are checked as drawn.
        if (mode.option3) {
            EXPECT_EQ(longDoc.tables, 0);
            EXPECT_GT(longDoc.pictures, 1); // a page each
            EXPECT_TRUE(drawn(longDoc, longGrid.front()) && drawn(longDoc, longGrid.back()));
            EXPECT_EQ(wideDoc.pictures, 3); // a band of columns each
            EXPECT_TRUE(drawn(wideDoc, wideGrid.front()) && drawn(wideDoc, wideGrid.back()));
            EXPECT_EQ(rowDoc.pictures, 11);
            EXPECT_TRUE(drawn(rowDoc, rowGrid.front()));
            continue;
        }
        // One table, joined from the blocks, as the sheet has it.
        ASSERT_EQ(longDoc.tableEnds.size(), 1u) << mode.name;
        EXPECT_EQ(longDoc.tableEnds[0].rows, 300) << mode.name;
        EXPECT_EQ(longDoc.tableEnds[0].first, longGrid.front()) << mode.name;
        EXPECT_EQ(longDoc.tableEnds[0].last, longGrid.back()) << mode.name;
        // Columns in bands that survive being stored, one table each.
        ASSERT_EQ(wideDoc.tableEnds.size(), 3u) << mode.name;
        // The three bands, read left to right, must give back all 300 first-row texts, and the
        // last band still has all 3 rows.
        EXPECT_EQ(concatenated(wideDoc.tableEnds), wideGrid.front()) << mode.name;
        EXPECT_EQ(wideDoc.tableEnds[2].rows, 3) << mode.name;
        EXPECT_EQ(concatenated(rowDoc.tableEnds), rowGrid.front()) << mode.name;
    }
}

TEST_F(BlockTransferTest, BeyondTheJoinedSizeTablesStandDirectlyBelowEachOtherAndAreProven)
{
    // 120 × 10 = 1200 cells. In the first mode 200-cell blocks are 20 rows and a joined table
    // holds at most 400 cells, that is 40 rows; the second mode pastes 40-row blocks as they are.
    // Either way the result is 3 tables with no paragraph between them.
    const Grid grid = numbered(120, 10);
    const QString book = workbook(QStringLiteral("joined.ods"), {{QStringLiteral("J"), {}, false, {}, grid}});
    PasteLimits joined; // blocks of 20 rows, joined in pairs
    joined.tableCells = 200;
    joined.joinedCells = 400;
    PasteLimits unjoined; // blocks of 40 rows, each a table of its own: the document stays held until stored
    unjoined.plainCells = 400;
    unjoined.joinedCells = 400;
    for (const auto &[mode, limits] : {std::pair{pasteModes[0], joined}, std::pair{pasteModes[1], unjoined}}) {
        EXPECT_TRUE(convertIn(mode, book, limits).empty()) << mode.name << ": " << qPrintable(firstReport());
        const auto content = stored(mode, QStringLiteral("joined_J.odt"));
        ASSERT_EQ(content.tableEnds.size(), 3u) << mode.name;
        EXPECT_EQ(content.paragraphsBetweenTables, 0) << mode.name;
        for (const auto &table : content.tableEnds)
            EXPECT_EQ(table.rows, 40) << mode.name;
        EXPECT_EQ(content.tableEnds[0].first, grid.front()) << mode.name;
        // grid[40] is row 41, the first row of the second table.
        EXPECT_EQ(content.tableEnds[1].first, grid[40]) << mode.name;
        EXPECT_EQ(content.tableEnds[2].last, grid.back()) << mode.name;
    }
}

TEST_F(BlockTransferTest, MergedAreasStayWholeAndATitleOverAllColumnsIsNoShortfall)
{
    // A title over all eight columns, and A45:B55 merged across the cut after row 50.
    Grid grid = numbered(120, 8, [](int row, int column) {
        // Blanks B1:H1 under the title and all of A45:B55 but its first cell A45, so each merged
        // area has text only in its top-left cell.
        return (row == 1 && column > 1) || (row >= 45 && row <= 55 && column <= 2 && !(row == 45 && column == 1));
    });
    grid[0][0] = QStringLiteral("Title");
    SheetData sheet{QStringLiteral("M"), {}, false, {}, grid};
    sheet.merged = {QStringLiteral("A1:H1"), QStringLiteral("A45:B55")};
    const QString book = workbook(QStringLiteral("merged.ods"), {sheet});
    PasteLimits limits;
    // 8 × 50 cells makes 50-row blocks, so the first cut after row 50 falls inside A45:B55; the
    // sheet must still come back as one table of 120 rows.
    limits.tableCells = 8 * 50;
    limits.plainCells = 8 * 50;
    for (const PasteMode &mode : {pasteModes[0], pasteModes[1]}) {
        EXPECT_TRUE(convertIn(mode, book, limits).empty()) << mode.name << ": " << qPrintable(firstReport());
        const auto content = stored(mode, QStringLiteral("merged_M.odt"));
        ASSERT_EQ(content.tableEnds.size(), 1u) << mode.name;
        EXPECT_EQ(content.tableEnds[0].rows, 120) << mode.name;
        // The merged title row is a single cell, so the table's first row holds only Title.
        EXPECT_EQ(content.tableEnds[0].first, std::vector<QString>{QStringLiteral("Title")}) << mode.name;
        EXPECT_EQ(content.tableEnds[0].last, grid.back()) << mode.name;
    }
}

TEST_F(BlockTransferTest, AFilteredSheetGivesItsShownRowsWithoutAReport)
{
    // Row 1 is the header. Indices 5, 20, 21, 40 and 59 are sheet rows 6, 21, 22, 41 and 60, so 55
    // of the 60 rows stay shown, and the last shown row is grid[58] because the sheet's last row
    // is hidden.
    Grid grid = numbered(60, 2);
    grid[0] = {QStringLiteral("kind"), QStringLiteral("value")};
    for (int row : {5, 20, 21, 40, 59})
        grid[row][0] = QStringLiteral("hide");
    SheetData sheet{QStringLiteral("F"), {}, false, {}, grid};
    sheet.filteredOut = QStringLiteral("hide");
    const QString book = workbook(QStringLiteral("filtered.ods"), {sheet});
    PasteLimits limits;
    limits.tableCells = 2 * 20;
    limits.plainCells = 2 * 20;
    // Runs once with the default limits and once with 20-row blocks of 2 cells, so filtered rows
    // also fall near block cuts; clearing the reports keeps firstReport to the current run.
    for (const PasteLimits &each : {PasteLimits{}, limits}) {
        reporter.reports.clear();
        EXPECT_TRUE(convertIn(pasteModes[0], book, each).empty()) << qPrintable(firstReport());
        const auto content = stored(pasteModes[0], QStringLiteral("filtered_F.odt"));
        ASSERT_EQ(content.tableEnds.size(), 1u);
        EXPECT_EQ(content.tableEnds[0].rows, 55);
        EXPECT_EQ(content.tableEnds[0].first, grid.front());
        EXPECT_EQ(content.tableEnds[0].last, grid[58]);
    }
}

TEST_F(BlockTransferTest, APictureThatDrawsOnlyPartOfItsBlockIsReportedAndKept)
{
    // 2000 × 8 cells with pictureRows 2000 asks for the whole sheet in one picture; convertIn must
    // give exactly the one code 177, and the stored document keeps that single picture.
    SheetData sheet{QStringLiteral("Tall"), {}, false, {}, numbered(2000, 8)};
    const QString book = workbook(QStringLiteral("tall.ods"), {sheet});
    PasteLimits limits;
    limits.pictureRows = 2000; // more than the office draws in one picture
    ASSERT_EQ(convertIn(pasteModes[2], book, limits), std::vector<int>{177});
    // Every row is looked for: the report names the first rows the picture lacks.
    const QRegularExpression report(QStringLiteral("^Sheet \"Tall\" of \".*\": the picture does not show rows 1,0\\d\\d, "
                                                   "[0-9, ]+ and \\d+ more of the sheet; the document was kept as it is\\.$"));
    EXPECT_TRUE(report.match(firstReport()).hasMatch()) << qPrintable(firstReport());
    EXPECT_EQ(stored(pasteModes[2], QStringLiteral("tall_Tall.odt")).pictures, 1);
}

// The bitmap copies of pictures that a stored document holds: the names
// stand uncompressed in the package's directory.
qsizetype bitmapCopies(const QString &document)
{
    // Gives -1 when the file cannot be opened, so a missing document cannot pass as one with no
    // copies.
    QFile file(document);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Latin-1 maps each byte to one character, so names inside the binary zip can be matched as
    // text; a name appears in both its local header and the directory, and the set counts it once.
    const QString bytes = QString::fromLatin1(file.readAll());
    QSet<QString> names;
    for (const auto &match : QRegularExpression(QStringLiteral("Pictures/[0-9A-Za-z]+\\.png")).globalMatch(bytes))
        names.insert(match.captured());
    return names.size();
}

TEST_F(BlockTransferTest, PicturesOfASheetBeyondTheBoundAreStoredWithoutBitmapCopiesAndOfASmallerOneWithThem)
{
    const Grid large = numbered(300, 10); // some 4 million dots
    const Grid small = numbered(20, 4);   // some 120,000
    const QString book = workbook(QStringLiteral("copies.ods"), {{QStringLiteral("Large"), {}, false, {}, large},
                                                                 {QStringLiteral("Small"), {}, false, {}, small}});
    PasteLimits limits;
    // With a bound of 1,000,000 dots, the large sheet, some 4 million, must be stored without
    // bitmap copies, and the small one, some 120,000, with its one copy.
    limits.previewPixels = 1000000;
    ASSERT_TRUE(convertIn(pasteModes[2], book, limits).empty()) << qPrintable(firstReport());
    // A mode's stored documents lie in outDir, in a folder named after the mode.
    const QString folder = outDir() + QLatin1Char('/') + QString::fromUtf8(pasteModes[2].name) + QLatin1Char('/');
    EXPECT_EQ(bitmapCopies(folder + QStringLiteral("copies_Large.odt")), 0);
    // The sheet after it has its copies again.
    EXPECT_EQ(bitmapCopies(folder + QStringLiteral("copies_Small.odt")), 1);
    // The pictures themselves are whole.
    const auto largeDoc = stored(pasteModes[2], QStringLiteral("copies_Large.odt"));
    EXPECT_GT(largeDoc.pictures, 1);
    EXPECT_TRUE(drawn(largeDoc, large.front()) && drawn(largeDoc, large.back()));
}

} // namespace
