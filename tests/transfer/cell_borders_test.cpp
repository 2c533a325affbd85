/*
 * Checks that cell borders drawn on a generated sheet reach the converted document's text table in
 * style, width and colour, and that the look proof reports a border changed afterwards. SetUp
 * builds the sheet from the style and colour tables and converts it in the first paste mode. It
 * then opens the workbook and the stored document, and both stay open for the test until TearDown
 * closes them. Sheet cells are read through BorderLine2 properties whose names end in 2, and table
 * cells through the plain side names.
 */
#include "proof/look_proof.h"
#include "office/document_calls.h"
#include "office/uno_runtime.h"
#include "support/transfer_fixture.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

#include <gtest/gtest.h>

using namespace tablornis;
using namespace tablornis::testing;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

namespace LineStyle = css::table::BorderLineStyle;

// The borders of the test, one row each, and the colours, one pair of columns each.
struct Drawn {
    const char *name;
    sal_Int16 style;
    sal_Int32 width; // 1/100 mm
};
// Nine styles with widths in hundredths of a millimetre, so 26 is 0.26 mm and 176 is 1.76 mm, as
// the proof's report prints them.
const Drawn styles[] = {{"solid", LineStyle::SOLID, 26},       {"dotted", LineStyle::DOTTED, 26},
                        {"dashed", LineStyle::DASHED, 26},     {"fine dashed", LineStyle::FINE_DASHED, 26},
                        {"double", LineStyle::DOUBLE, 106},    {"thin double", LineStyle::DOUBLE_THIN, 39},
                        {"thick", LineStyle::SOLID, 176},      {"dash-dot", LineStyle::DASH_DOT, 53},
                        {"thin-thick", LineStyle::THINTHICK_SMALLGAP, 106}};
const sal_Int32 colours[] = {0xFF0000, 0x0000FF, 0x008000, 0x000000};
// Side names as the text table's cells take them; the sheet's properties are these names with 2
// appended, as TopBorder2.
const char *const sides[] = {"TopBorder", "BottomBorder", "LeftBorder", "RightBorder"};

// Only colour, style and width are set; every other field of the BorderLine2 keeps its zero
// default.
css::table::BorderLine2 line(const Drawn &drawn, sal_Int32 colour)
{
    css::table::BorderLine2 border;
    border.Color = colour;
    border.LineStyle = drawn.style;
    border.LineWidth = drawn.width;
    return border;
}

// Turns a 0-based row and column into a name with one column letter, so it holds only below column
// 26: (1, 1) gives B2, (7, 2) gives C8.
QString cellName(int row, int column)
{
    return QString(QChar(u'A' + column)) + QString::number(row + 1);
}

// From B2, a row for each style, every other row empty; in each row a filled
// and an empty cell in each colour, then a cell without borders.
SheetData borderedSheet()
{
    SheetData sheet{QStringLiteral("Borders"), {}, false, {}, {}};
    for (std::size_t s = 0; s < std::size(styles); ++s)
        for (std::size_t c = 0; c < std::size(colours); ++c) {
            // Style s and colour c land at row 1+2s and column 1+3c: s=0, c=1 gives E2 with its
            // partner F2, and column G stays empty before the next colour. The last style ends at
            // K18:L18.
            const int row = 1 + 2 * int(s), column = 1 + 3 * int(c);
            // Only the left cell of each pair gets text; the right one keeps its borders but stays
            // empty.
            sheet.cells.emplace_back(cellName(row, column), QStringLiteral("x"));
            const QString range = cellName(row, column) + QLatin1Char(':') + cellName(row, column + 1);
            for (const char *side : sides)
                sheet.looks.emplace_back(range, QString::fromUtf8(side) + QLatin1Char('2'), Any(line(styles[s], colours[c])));
        }
    // N20 is row 19, column 13, so the used area reaches 20 rows and 14 columns, the grid both
    // tests walk.
    sheet.cells.emplace_back(QStringLiteral("N20"), QStringLiteral("end"));
    return sheet;
}

css::table::BorderLine2 lineOf(const Reference<css::beans::XPropertySet> &cell, const char *name)
{
    return cell->getPropertyValue(rtl::OUString::createFromAscii(name)).get<css::table::BorderLine2>();
}

class CellBordersTest : public TransferFixture {
protected:
    void SetUp() override
    {
        TransferFixture::SetUp();
        book = workbook(QStringLiteral("borders.ods"), {borderedSheet()});
        // A failed ASSERT ends SetUp here with the documents unset, which is why TearDown checks
        // is() before closing each one.
        ASSERT_TRUE(convertIn(pasteModes[0], book).empty()) << qPrintable(firstReport());
        workbookDoc = openDocument(sharedOfficeContext(), book);
        document = openDocument(sharedOfficeContext(), outDir() + QStringLiteral("/keep/borders_Borders.odt"));
        sheet = Reference<css::sheet::XSpreadsheet>(sheetsOf(workbookDoc)->getByIndex(0), UNO_QUERY_THROW);
    }
    void TearDown() override
    {
        if (document.is())
            closeDocument(document, "");
        if (workbookDoc.is())
            closeDocument(workbookDoc, "");
    }

    QString book;
    Reference<css::lang::XComponent> workbookDoc, document;
    Reference<css::sheet::XSpreadsheet> sheet;
};

TEST_F(CellBordersTest, EveryBorderOfFilledAndEmptyCellsArrivesInItsStyleWidthAndColour)
{
    const Reference<css::table::XCellRange> cells(firstTableOf(document), UNO_QUERY_THROW);
    int lines = 0;
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 14; ++column) {
            const Reference<css::beans::XPropertySet> sheetCell(sheet->getCellByPosition(column, row), UNO_QUERY_THROW);
            const Reference<css::beans::XPropertySet> cell(cells->getCellByPosition(column, row), UNO_QUERY_THROW);
            for (const char *side : sides) {
                const auto wanted = lineOf(sheetCell, (std::string(side) + "2").c_str());
                const auto arrived = lineOf(cell, side);
                const std::string where = cellName(row, column).toStdString() + " " + side;
                // A side with no line on the sheet must have none in the table either, whatever
                // its style or colour fields hold.
                if (wanted.LineWidth == 0) {
                    EXPECT_EQ(arrived.LineWidth, 0) << where;
                    continue;
                }
                ++lines;
                // Style and colour must match exactly. Width gets a tolerance of a tenth of the
                // wanted width, but at least 4: 26 allows ±4, 106 allows ±10 and 176 allows ±17.
                EXPECT_EQ(arrived.LineStyle, wanted.LineStyle) << where;
                EXPECT_EQ(arrived.Color, wanted.Color) << where;
                // The nearest width the text document keeps: whole twips, a double line in three equal parts.
                EXPECT_NEAR(arrived.LineWidth, wanted.LineWidth, std::max(4, int(wanted.LineWidth) / 10)) << where;
            }
        }
    // 9 styles × 4 colours × 2 cells (filled and empty) × 4 sides give 288 drawn lines; the count
    // keeps the test from passing when the sheet shows no borders at all.
    EXPECT_EQ(lines, int(std::size(styles) * std::size(colours)) * 2 * 4);
}

TEST_F(CellBordersTest, TheLookProofReportsABorderChangedAfterTheCopy)
{
    // One block whose bounds match the 20 rows and 14 columns of the grid; the untouched pair must
    // pass before anything is changed.
    const std::vector<SheetBlock> blocks{{0, 19, 0, 13}};
    const LookProof proof(sharedOfficeContext(), workbookDoc, sheet, document, blocks, {0});
    EXPECT_NO_THROW(proof.prove());
    // The empty cell beside the fine dashed red one is drawn dashed in the document, the thick blue one in green on the sheet.
    Reference<css::beans::XPropertySet>(Reference<css::table::XCellRange>(firstTableOf(document), UNO_QUERY_THROW)->getCellByPosition(2, 7),
                                        UNO_QUERY_THROW)
        ->setPropertyValue("TopBorder", Any(line(styles[2], colours[0])));
    // C8 is row 1+2·3 in the pair B:C, so the sheet draws style 3 (fine dashed) in colour 0 there.
    // E14 is row 1+2·6 and column 1+3·1, so style 6 (thick) in colour 1.
    Reference<css::beans::XPropertySet>(sheet->getCellByPosition(4, 13), UNO_QUERY_THROW)
        ->setPropertyValue("LeftBorder2", Any(line(styles[6], colours[2])));
    // The proof must throw a Failure; a normal return is recorded as a failed test.
    try {
        proof.prove();
        ADD_FAILURE() << "no report";
    } catch (const Failure &failure) {
        // Cells are listed in the order C8 then E14, each with the document's line first and the
        // sheet's after "not".
        EXPECT_EQ(failure.description(),
                  QStringLiteral("the document does not show the look of cells C8 (top border dashed 0.26 mm #ff0000, "
                                 "not fine dashed 0.26 mm #ff0000), E14 (left border solid 1.76 mm #0000ff, not solid 1.76 mm #008000) "
                                 "as the sheet shows them; it was kept as it is."));
    }
}

} // namespace
