/*
 * Checks that converting a sheet into a text document gives each cell as the sheet displays it,
 * not as it stores it. Most tests build a workbook with the fixture, read its displayed texts with
 * readWorkbook, and convert it with convertIn under a PasteMode and PasteLimits. They then compare
 * what stored reads from the saved document with those texts. One test drives PasteProof directly
 * against a sheet edited after the copy, to check that its report names the row. The plain TEST
 * cases check differingRows, rtfAsShown and htmlAsShown on fixed inputs without opening any
 * document.
 */
#include "paste/html_cells.h"
#include "paste/rtf_cells.h"
#include "proof/paste_proof.h"
#include "office/document_calls.h"
#include "office/uno_runtime.h"
#include "support/transfer_fixture.h"

#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>

#include <gtest/gtest.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

using Grid = std::vector<std::vector<QString>>;

// Texts "r<row>c<column>", counted from 1.
Grid numbered(int rows, int columns)
{
    // Grid(rows) makes empty rows, and each one gets `columns` texts appended, so numbered(2, 3)
    // gives {{"r1c1","r1c2","r1c3"},{"r2c1","r2c2","r2c3"}}.
    Grid grid(rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            grid[row].push_back(QStringLiteral("r%1c%2").arg(row + 1).arg(column + 1));
    return grid;
}

// A 40 × 8 sheet of plain texts whose rows 16 to 19 hold the cells that
// the text document's imports are known to change.
SheetData unusualSheet()
{
    // The grid fills all 320 cells with numbered texts. The cell list below then overrides
    // A16:H19, so only those four rows hold formulas, numbers and odd texts.
    SheetData sheet{QStringLiteral("U"), {}, false, {}, numbered(40, 8)};
    const std::vector<std::vector<const char *>> unusual = {
        {"=1/0", "=NA()", "=SQRT(-1)", "=\"a\"+1", "=1/3", "1234567.891", "1E+20", "=0.1+0.2"},
        {"0.5", "45322", "0.520833333333333", "1234.5", "-7", "=TRUE()", "=FALSE()", "0.333"},
        {"two  spaces", "  lead", "trail  ", "line\nbreak", "a<b>&c &amp; \"q\"", "Ελληνικά", "中文 עברית", "emoji 😀"},
        {"B4 (with a note)", "", "tab\there", " ", "  ", "1,5", "=\"=1+1\"", "<td>x</td>"},
    };
    const QString columns = QStringLiteral("ABCDEFGH");
    // Row index 0 maps to sheet row 16, and the column index picks its letter from `columns`, so
    // unusual[2][3] lands in D18. Each inner list has eight entries, one per letter.
    for (std::size_t row = 0; row < unusual.size(); ++row)
        for (std::size_t column = 0; column < unusual[row].size(); ++column)
            sheet.cells.emplace_back(columns[qsizetype(column)] + QString::number(16 + row),
                                     QString::fromUtf8(unusual[row][column]));
    // These number formats make row 17's displayed texts differ from its stored values, for
    // example 45322 in B17 shown as a date.
    sheet.formats = {{QStringLiteral("A17"), QStringLiteral("0%")},
                     {QStringLiteral("B17"), QStringLiteral("YYYY-MM-DD")},
                     {QStringLiteral("C17"), QStringLiteral("HH:MM")},
                     {QStringLiteral("D17"), QStringLiteral("#,##0.00 [$€-407]")},
                     {QStringLiteral("E17"), QStringLiteral("0;(0)")},
                     {QStringLiteral("H17"), QStringLiteral("0.00")}};
    // The notes sit on a text, an empty cell and a number, so each kind of cell carrying a note is
    // covered.
    sheet.notes = {{QStringLiteral("A19"), QStringLiteral("a note on a text")},
                   {QStringLiteral("B19"), QStringLiteral("a note on an empty cell")},
                   {QStringLiteral("E16"), QStringLiteral("a note on a number")}};
    return sheet;
}

// Everything used here (workbook, convertIn, stored, reporter, outDir) comes from TransferFixture.
class ShownCellsTest : public TransferFixture {};

TEST_F(ShownCellsTest, EveryUnusualCellArrivesAsTheSheetShowsItAndStaysSoWhenOpenedAgain)
{
    const QString book = workbook(QStringLiteral("unusual.ods"), {unusualSheet()});
    // front() is the workbook's only sheet. Indices are zero-based, so shown[15][0] is A16.
    const Grid shown = readWorkbook(sharedOfficeContext(), book).front().cells;
    // These guard the reference itself: A16's =1/0 must read as its error text and E16's =1/3 as
    // fifteen digits, or every later comparison would compare against the wrong texts.
    ASSERT_EQ(shown[15][0], QStringLiteral("#DIV/0!"));
    ASSERT_EQ(shown[15][4], QStringLiteral("0.333333333333333"));
    {
        // The bulk reading gives each cell's own shown text.
        const auto document = openDocument(sharedOfficeContext(), book);
        const css::uno::Reference<css::sheet::XSpreadsheet> sheet(sheetsOf(document)->getByIndex(0), css::uno::UNO_QUERY_THROW);
        // The range spans rows 0–39 and columns 0–7 inclusive, hence the 320 texts checked next.
        // The document is closed before the ASSERT, so a failure cannot leave it open.
        const ShownBlock block = shownBlock(document, sheet, {0, 39, 0, 7}, true);
        closeDocument(document, "");
        ASSERT_EQ(block.texts.size(), 40u * 8u);
        for (std::size_t row = 0; row < 40; ++row)
            for (std::size_t column = 0; column < 8; ++column)
                EXPECT_EQ(block.text(row, column), shown[row][column]) << row + 1 << ", " << column + 1;
    }
    PasteLimits limits;
    // 80 cells over 8 columns makes 10 rows per block, so rows 16–19 fall in the block holding
    // rows 11–20.
    limits.tableCells = 8 * 10; // four blocks, the unusual rows in the second
    limits.plainCells = 8 * 10;
    // Only the first two modes are compared here, because their documents hold tables whose cell
    // texts can be read back.
    for (const PasteMode &mode : {pasteModes[0], pasteModes[1]}) {
        // Cleared per mode so that firstReport shows this mode's report only.
        reporter.reports.clear();
        EXPECT_TRUE(convertIn(mode, book, limits).empty()) << mode.name << ": " << qPrintable(firstReport());
        // stored reads the saved document, so the comparison covers what survives saving and
        // opening again.
        const auto content = stored(mode, QStringLiteral("unusual_U.odt"));
        // However many blocks the copy took, they must join into one table with every sheet row.
        ASSERT_EQ(content.tables, 1) << mode.name;
        ASSERT_EQ(content.firstTable.size(), shown.size()) << mode.name;
        for (std::size_t row = 0; row < shown.size(); ++row)
            EXPECT_EQ(content.firstTable[row], shown[row]) << mode.name << " row " << row + 1;
    }
}

TEST_F(ShownCellsTest, ACellThatDiffersInAMiddleRowIsReportedWithItsRow)
{
    // A plain 40 × 8 sheet, so the first conversion must succeed and give the document opened
    // below.
    const QString book = workbook(QStringLiteral("middle.ods"), {{QStringLiteral("M"), {}, false, {}, numbered(40, 8)}});
    ASSERT_TRUE(convertIn(pasteModes[0], book).empty()) << qPrintable(firstReport());
    // The sheet changes after the copy: its row 23 no longer says what the document holds.
    const auto workbookDocument = openDocument(sharedOfficeContext(), book);
    // The document's name is the workbook's base name, "_" and the sheet name, in the mode's
    // folder.
    const auto writer = openDocument(sharedOfficeContext(), outDir() + QStringLiteral("/keep/middle_M.odt"));
    const css::uno::Reference<css::sheet::XSpreadsheet> sheet(
        sheetsOf(workbookDocument)->getByIndex(0), css::uno::UNO_QUERY_THROW);
    // getCellByPosition takes column then row, both zero-based, so this is C23, holding "r23c3".
    const css::uno::Reference<css::text::XText> cell(sheet->getCellByPosition(2, 22), css::uno::UNO_QUERY_THROW);
    // Two 20-row blocks that together cover the whole 40 × 8 sheet.
    const std::vector<SheetBlock> blocks = {{0, 19, 0, 7}, {20, 39, 0, 7}};
    const PasteProof proof(workbookDocument, sheet, writer, blocks);
    // Before any edit the proof must pass, so each later failure comes from the edit alone.
    EXPECT_NO_THROW(proof.proveTables(5000));
    // A trailing space, added text and an emptied cell must each be caught, so whitespace counts
    // in the comparison.
    for (const char *changed : {"r23c3 ", "r23c3  x", ""}) {
        cell->setString(rtl::OUString::fromUtf8(changed));
        try {
            proof.proveTables(5000);
            // Reaching this line means proveTables returned without throwing.
            ADD_FAILURE() << "no report for " << changed;
        } catch (const Failure &failure) {
            // The report names row 23 counted from 1.
            EXPECT_EQ(failure.description(), QStringLiteral("the document does not hold row 23 of the sheet as the sheet "
                                                            "shows them; it was kept as it is."));
        }
    }
    closeDocument(writer, "");
    closeDocument(workbookDocument, "");
}

TEST_F(ShownCellsTest, EveryModeGivesTheShownCellsOfHiddenRowsAndColumnsAndMergedAreasWithoutAReport)
{
    // The merged areas cover cells that still hold texts; rows 4 and 8 and
    // column C are hidden; row 11 lies wholly under the merged area above it.
    SheetData sheet{QStringLiteral("H"), {}, false, {}, numbered(14, 6)};
    // Within each merged area only the top-left cell (A1, A5, A10) stays displayed.
    sheet.merged = {QStringLiteral("A1:F1"), QStringLiteral("A5:B6"), QStringLiteral("A10:F11")};
    // Zero-based: rows 4 and 8 and column C.
    sheet.hiddenRows = {3, 7};
    sheet.hiddenColumns = {2};
    const QString book = workbook(QStringLiteral("hidden.ods"), {sheet});
    // Lines in sheet order, row by row from left to right, because the document's body text is
    // split into lines below.
    QStringList expected;
    for (int row = 1; row <= 14; ++row)
        for (int column = 1; column <= 6; ++column) {
            const bool hidden = row == 4 || row == 8 || column == 3;
            // For example, row 5 yields r5c1, r5c4, r5c5 and r5c6: B5 is covered and C5 is hidden.
            // Row 11 yields nothing.
            const bool covered = (row == 1 && column > 1) || (row >= 5 && row <= 6 && column <= 2 && !(row == 5 && column == 1))
                || (row >= 10 && row <= 11 && !(row == 10 && column == 1));
            if (!hidden && !covered)
                expected << QStringLiteral("r%1c%2").arg(row).arg(column);
        }
    PasteLimits limits;
    limits.tableCells = 6 * 4; // blocks of some four rows, each cut moved below a merged area
    limits.plainCells = 6 * 4;
    // Pictures are cut after four rows as well.
    limits.pictureRows = 4;
    for (const PasteMode &mode : pasteModes) {
        reporter.reports.clear();
        EXPECT_TRUE(convertIn(mode, book, limits).empty()) << mode.name << ": " << qPrintable(firstReport());
        // Modes with option3 are checked only for giving no report. Their content is not compared
        // as text.
        if (mode.option3)
            continue;
        const auto content = stored(mode, QStringLiteral("hidden_H.odt"));
        EXPECT_EQ(content.tables, 1) << mode.name;
        // Empty parts are skipped, so blank paragraphs between tables or blocks do not affect the
        // comparison.
        EXPECT_EQ(content.bodyText.split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected) << mode.name;
    }
}

TEST_F(ShownCellsTest, APictureOfTextsWiderThanTheirColumnsAndOfNumbersTooWideIsNoShortfall)
{
    // Sixty rows of four texts, each far wider than its column.
    Grid wide(60);
    for (int row = 0; row < 60; ++row)
        for (int column = 0; column < 4; ++column)
            wide[row].push_back(QStringLiteral("row %1 column %2 holds a text much wider than its column").arg(row + 1).arg(column + 1));
    SheetData numbers{QStringLiteral("Numbers"), {}, false, {}, numbered(30, 4)};
    for (int row = 1; row <= 30; ++row) {
        for (const char *column : {"B", "C"}) {
            const QString address = QString::fromUtf8(column) + QString::number(row);
            // For row 1 this stores "123456789012.5", shown through #,##0.00 as
            // "123,456,789,012.50".
            numbers.cells.emplace_back(address, QString::number(123456789012.5 * row, 'f', 1));
            numbers.formats.emplace_back(address, QStringLiteral("#,##0.00"));
        }
        numbers.cells.emplace_back(QStringLiteral("D%1").arg(row), QString::number(45000 + row));
        // A long date format over serials 45001–45030, so column D's dates are also wider than the
        // column.
        numbers.formats.emplace_back(QStringLiteral("D%1").arg(row), QStringLiteral("NNNNDD MMMM YYYY"));
    }
    const QString book = workbook(QStringLiteral("narrow.ods"), {{QStringLiteral("Wide"), {}, false, {}, wide}, numbers});
    const auto shown = readWorkbook(sharedOfficeContext(), book);
    // shown[1] is the Numbers sheet, and cells[0][1] is B1. The reading gives the full number even
    // where the sheet draws ###.
    ASSERT_EQ(shown[1].cells[0][1], QStringLiteral("123,456,789,012.50"));
    // The third mode makes a picture, and it must report no shortfall even though texts do not
    // fit.
    EXPECT_TRUE(convertIn(pasteModes[2], book).empty()) << qPrintable(firstReport());
    const auto drawing = stored(pasteModes[2], QStringLiteral("narrow_Numbers.odt")).pictureDrawings;
    // One drawing for the Numbers document.
    ASSERT_EQ(drawing.size(), 1u);
    EXPECT_FALSE(drawsText(drawing.front(), shown[1].cells[0][1])); // drawn as ###, as the sheet draws it
}

TEST(DifferingRows, NameTheRowsWhereLinesDifferAreMissingOrTooMany)
{
    // Each ShownLine is a text and its zero-based row.
    const std::vector<ShownLine> expected = {{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}, {"e", 4}};
    struct Case {
        QStringList arrived;
        std::vector<qint64> rows;
    };
    // Each case lists the lines that arrived and the rows, counted from 1, expected in the result.
    // An added or missing line yields one row, not every row after it, so the comparison lines up
    // again after a difference.
    const Case cases[] = {
        {{"a", "b", "c", "d", "e"}, {}},
        {{"a", "b ", "c", "d", "e"}, {2}},        // a changed line
        {{"a", "b", "x", "c", "d", "e"}, {3}},    // a line too many
        {{"a", "b", "d", "e"}, {3}},              // a line missing
        {{"a", "b", "c", "d", "e", "f"}, {5}},    // more at the end
        {{"a", "b", "c"}, {4, 5}},                // cut short
    };
    for (const Case &each : cases)
        EXPECT_EQ(differingRows(expected, each.arrived), each.rows) << qPrintable(each.arrived.join(u'|'));
}

TEST(RtfAsShown, LeavesOutHiddenRowsAndColumnsAndEmptiesCoveredCells)
{
    // The second cellx repeats 1280, so the second column has zero width. The second row has
    // \trrh0, a zero height. The last cell's "back\\cell" is an escaped backslash followed by
    // text, not a cell end.
    const QByteArray rtf = "{\\rtf\\ansi\n"
                           "\\trowd\\trrh256\\clvertalb\\cellx1280\\clvertalb\\cellx1280\\clvertalb\\cellx2560\\pard\\plain\\intbl\n"
                           "\\ql a\\cell\\ql hidden column\\cell\\ql c\\cell\\row\n"
                           "\\trowd\\trrh0\\clvertalb\\cellx1280\\clvertalb\\cellx1280\\clvertalb\\cellx2560\\pard\\plain\\intbl\n"
                           "\\ql hidden row\\cell\\ql x\\cell\\ql y\\cell\\row\n"
                           "\\trowd\\trrh256\\clvertalb\\cellx1280\\clvertalb\\cellx1280\\clvertalb\\cellx2560\\pard\\plain\\intbl\n"
                           "\\ql covered\\cell\\ql z\\cell\\ql back\\\\cell\\cell\\row\n"
                           "}";
    const QByteArray expected = "{\\rtf\\ansi\n"
                                "\\trowd\\trrh256\\clvertalb\\cellx1280\\clvertalb\\cellx2560\\pard\\plain\\intbl\n"
                                "\\ql a\\cell\\ql c\\cell\\row\n"
                                "\\trowd\\trrh256\\clvertalb\\cellx1280\\clvertalb\\cellx2560\\pard\\plain\\intbl\n"
                                "\\cell\\ql back\\\\cell\\cell\\row\n"
                                "}";
    // The covered cell is in the input's third row, yet the predicate matches row 1, so rows are
    // counted after the hidden row is left out. The covered cell keeps its \cell but loses its
    // text.
    EXPECT_EQ(rtfAsShown(rtf, [](std::size_t row, std::size_t column) { return row == 1 && column == 0; }), expected);
}

TEST(HtmlAsShown, KeepsTextsAndDropsValuesNumberFormatsAndNotes)
{
    // sdval and sdnum carry the stored value and number format, and the comment anchor and comment
    // element carry a note. Each space in a run of two and each tab must survive HTML's
    // collapsing.
    const QByteArray html =
        "<tr>\n\t\t<td height=\"17\" align=\"right\" sdval=\"0.333333333333333\" sdnum=\"1033;0;[>0]0.0\">0.333333333333333</td>\n"
        "\t\t<td align=\"left\">two  spaces</td><td align=\"left\"><font face=\"X\">  lead\ttab</font></td>"
        "<td align=\"left\"><a class=\"comment-indicator\"></a>\n\t<comment>note</comment>\n\ta b</td></tr>";
    const QString space{QChar(spaceMark)}, tab{QChar(tabMark)};
    // The sdval and sdnum attributes and the note are gone, and the displayed number text stays.
    // Doubled and leading spaces become spaceMark and the tab becomes tabMark, while the single
    // space in "a b" stays as it is.
    const QString expected =
        QStringLiteral("<tr>\n\t\t<td height=\"17\" align=\"right\">0.333333333333333</td>\n"
                       "\t\t<td align=\"left\">two%1%1spaces</td><td align=\"left\"><font face=\"X\">%1%1lead%2tab</font></td>"
                       "<td align=\"left\">a b</td></tr>")
            .arg(space, tab);
    EXPECT_EQ(QString::fromUtf8(htmlAsShown(html)), expected);
}

} // namespace
