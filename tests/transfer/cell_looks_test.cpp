/*
 * Builds a 120-row by 8-column workbook whose rows 41 to 80 carry cell looks, converts it in the
 * first paste mode, and reopens both the workbook and the stored text document to compare them
 * cell by cell. The Attribute list pairs a reader for the sheet's cell with a reader for the
 * table's cell and its text, and each reader turns the value into a string so the two sides
 * compare directly. The first test also checks row heights and column proportions. The other two
 * run a LookProof on a converted pair and expect it to pass first. They then change one side and
 * expect the Failure to name the changed cells.
 */
#include "proof/column_widths.h"
#include "proof/look_proof.h"
#include "office/document_calls.h"
#include "office/uno_runtime.h"
#include "support/transfer_fixture.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

#include <gtest/gtest.h>

#include <numeric>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableRows.hpp>

using namespace tablornis;
using namespace tablornis::testing;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

constexpr int rows = 120, columns = 8;
// The first test walks zero-based rows 38 to 82, that is rows 39 to 83 counted from 1, so two
// plain rows above the looks and three below are compared as well.
constexpr int firstLooked = 41, lastLooked = 80; // counted from 1

// Both OuterLineWidth and LineWidth get the width, so the line has a width when read back;
// borderOf counts a border with zero outer and inner width as none.
Any line(sal_Int32 colour, sal_Int16 width)
{
    css::table::BorderLine2 border;
    border.Color = colour;
    border.OuterLineWidth = width;
    border.LineWidth = width;
    return Any(border);
}

// 120 rows by 8 columns whose rows 41 to 80 carry every look a cell can have
// (the rest the sheet's default, Liberation Sans 10 pt at the bottom), with
// columns of three widths.
SheetData lookedSheet()
{
    SheetData sheet{QStringLiteral("Looks"), {}, false, {}, {}};
    // Every cell gets the text "r<row>c<column>", so each compared cell has text for the cursor's
    // character properties to apply to.
    for (int row = 1; row <= rows; ++row) {
        sheet.block.emplace_back();
        for (int column = 1; column <= columns; ++column)
            sheet.block.back().push_back(QStringLiteral("r%1c%2").arg(row).arg(column));
    }
    // The indices are zero-based, so this is D48, the cell made to wrap below and read back whole
    // in the first test.
    sheet.block[47][3] = QStringLiteral("a text long enough to be wrapped over several lines of its cell");
    const auto add = [&](const char *range, const char *name, Any value) {
        sheet.looks.emplace_back(QString::fromUtf8(range), QString::fromUtf8(name), std::move(value));
    };
    // In the office's weight scale, 150 is bold and 100 is normal.
    add("A41:H41", "CharWeight", Any(150.0f)); // a bold white header on dark blue
    add("A41:H41", "CharColor", Any(sal_Int32(0xFFFFFF)));
    add("A41:H41", "CellBackColor", Any(sal_Int32(0x000080)));
    // These column looks start at row 42, so they do not overlap the header row 41.
    add("A42:A80", "CharPosture", Any(css::awt::FontSlant_ITALIC));
    add("B42:B80", "CharUnderline", Any(sal_Int16(1)));
    add("C42:C80", "CharStrikeout", Any(sal_Int16(1)));
    add("D42:D80", "CharColor", Any(sal_Int32(0xC00000)));
    // These splits at 60/61 fall on the cut between the second and third 30-row blocks, so a look
    // must survive being split across two tables.
    add("E42:E60", "CellBackColor", Any(sal_Int32(0xFFFF00)));
    add("E61:E80", "CellBackColor", Any(sal_Int32(0x00FF00)));
    add("F42:F80", "CharHeight", Any(8.0f));
    add("G42:G55", "CharHeight", Any(11.0f));
    add("G56:G80", "CharHeight", Any(14.0f));
    add("H42:H80", "CharFontName", Any(rtl::OUString("DejaVu Serif")));
    add("A70:C75", "CharFontName", Any(rtl::OUString("Liberation Mono")));
    add("A50:H52", "HoriJustify", Any(css::table::CellHoriJustify_CENTER));
    add("A53:H55", "HoriJustify", Any(css::table::CellHoriJustify_RIGHT));
    add("A56:H58", "HoriJustify", Any(css::table::CellHoriJustify_LEFT));
    // Through the names table in attributes(), 1 reads as top, 2 as middle and 3 as bottom.
    add("A60:H62", "VertJustify", Any(sal_Int32(1)));
    add("A63:H65", "VertJustify", Any(sal_Int32(2)));
    add("A66:H68", "VertJustify", Any(sal_Int32(3)));
    for (const char *side : {"TopBorder", "BottomBorder", "LeftBorder", "RightBorder"})
        add("B44:D46", side, line(0x000000, 26));
    add("A78:H78", "BottomBorder", line(0x0000FF, 88));
    add("D48", "IsTextWrapped", Any(true));
    // Two columns get their own widths, which gives the three widths the column proportions are
    // checked against.
    sheet.columnWidths = {{1, 4500}, {7, 1500}};
    return sheet;
}

// Blocks of 30 rows: the looks stand in the middle ones, across a cut.
PasteLimits smallBlocks()
{
    PasteLimits limits;
    // 8 columns × 30 = 240 cells, so a block holds 30 full rows and the 120 rows are cut after
    // rows 30, 60 and 90.
    limits.tableCells = columns * 30;
    return limits;
}

Reference<css::sheet::XSpreadsheet> firstSheet(const Reference<css::lang::XComponent> &workbook)
{
    return Reference<css::sheet::XSpreadsheet>(sheetsOf(workbook)->getByIndex(0), UNO_QUERY_THROW);
}

qint32 integer(const Any &value)
{
    // An enum such as FontSlant or CellHoriJustify cannot be extracted as sal_Int32 with get, so
    // its stored 32-bit value is read directly.
    if (value.getValueTypeClass() == css::uno::TypeClass_ENUM)
        return *static_cast<const sal_Int32 *>(value.getValue());
    return value.get<sal_Int32>();
}

// One attribute of a sheet's cell and of a table's cell, in comparable words.
struct Attribute {
    const char *name;
    // Reads the attribute from a sheet cell.
    std::function<QString(const Reference<css::beans::XPropertySet> &cell)> sheet;
    // Reads the attribute from a table cell or from the cursor spanning that cell's whole text.
    std::function<QString(const Reference<css::beans::XPropertySet> &cell, const Reference<css::beans::XPropertySet> &text)> document;
};

QString borderOf(const Any &value)
{
    const auto border = value.get<css::table::BorderLine>();
    // Only the presence of a border and its colour in hex are compared, not its width.
    return border.OuterLineWidth + border.InnerLineWidth == 0 ? QStringLiteral("none") : QString::number(border.Color, 16);
}

QString text(const Reference<css::beans::XPropertySet> &properties, const char *name)
{
    // Strings are returned as they are and floats through QString::number, so 10.0 gives "10". Any
    // other type goes through integer.
    const Any value = properties->getPropertyValue(rtl::OUString::createFromAscii(name));
    if (value.getValueTypeClass() == css::uno::TypeClass_STRING)
        return toQString(value.get<rtl::OUString>());
    if (value.getValueTypeClass() == css::uno::TypeClass_FLOAT)
        return QString::number(value.get<float>());
    return QString::number(integer(value));
}

std::vector<Attribute> attributes()
{
    using Cell = const Reference<css::beans::XPropertySet> &;
    std::vector<Attribute> list;
    for (const char *name : {"CharFontName", "CharHeight", "CharWeight", "CharPosture", "CharUnderline", "CharStrikeout"})
        list.push_back({name, [name](Cell cell) { return text(cell, name); }, [name](Cell, Cell chars) { return text(chars, name); }});
    // Any negative colour reads as 0 on both sides, so a negative colour compares equal to 0.
    list.push_back({"CharColor", [](Cell cell) { return QString::number(std::max(0, integer(cell->getPropertyValue("CharColor")))); },
                    [](Cell, Cell chars) { return QString::number(std::max(0, integer(chars->getPropertyValue("CharColor")))); }});
    list.push_back({"background", [](Cell cell) { return text(cell, "CellBackColor"); },
                    [](Cell cell, Cell) { return cell->getPropertyValue("BackTransparent").get<bool>() ? QStringLiteral("-1") : text(cell, "BackColor"); }});
    for (const char *side : {"TopBorder", "BottomBorder", "LeftBorder", "RightBorder"})
        list.push_back({side, [side](Cell cell) { return borderOf(cell->getPropertyValue(rtl::OUString::createFromAscii(side))); },
                        [side](Cell cell, Cell) { return borderOf(cell->getPropertyValue(rtl::OUString::createFromAscii(side))); }});
    // Standard, left, centre, right as the document's left, centre, right; texts stand left by default.
    list.push_back({"horizontal alignment",
                    [](Cell cell) {
                        // Only values 0 to 3 have names. Standard (0) reads as left, matching the
                        // table's default. For example, CellHoriJustify_CENTER (2) gives "centre",
                        // and so does ParaAdjust 3.
                        static const char *const names[] = {"left", "left", "centre", "right"};
                        return QString::fromUtf8(names[integer(cell->getPropertyValue("HoriJustify"))]);
                    },
                    [](Cell, Cell chars) {
                        static const char *const names[] = {"left", "right", "justified", "centre"};
                        return QString::fromUtf8(names[integer(chars->getPropertyValue("ParaAdjust"))]);
                    }});
    // Standard is the bottom.
    list.push_back({"vertical alignment",
                    [](Cell cell) {
                        // Sheet value 0, the standard, reads as bottom; the table's VertOrient 0
                        // reads as top.
                        static const char *const names[] = {"bottom", "top", "middle", "bottom"};
                        return QString::fromUtf8(names[integer(cell->getPropertyValue("VertJustify"))]);
                    },
                    [](Cell cell, Cell) {
                        static const char *const names[] = {"top", "top", "middle", "bottom"};
                        return QString::fromUtf8(names[integer(cell->getPropertyValue("VertOrient"))]);
                    }});
    return list;
}

class CellLooksTest : public TransferFixture {};

TEST_F(CellLooksTest, EveryCellKeepsItsLookAndTheColumnsTheirProportionsInTheStoredDocument)
{
    const QString book = workbook(QStringLiteral("looks.ods"), {lookedSheet()});
    // An empty result means the conversion made no report; otherwise the first report is printed.
    ASSERT_TRUE(convertIn(pasteModes[0], book, smallBlocks()).empty()) << qPrintable(firstReport());
    const auto workbookDoc = openDocument(sharedOfficeContext(), book);
    const auto document = openDocument(sharedOfficeContext(), outDir() + QStringLiteral("/keep/looks_Looks.odt"));
    const auto sheet = firstSheet(workbookDoc);
    const auto table = firstTableOf(document);
    // One table row per sheet row, so the same (column, row) position addresses matching cells on
    // both sides.
    ASSERT_EQ(table->getRows()->getCount(), rows);
    const Reference<css::table::XCellRange> cells(table, UNO_QUERY_THROW);
    const auto list = attributes();
    int compared = 0;
    for (int row = firstLooked - 3; row < lastLooked + 3; ++row)
        for (int column = 0; column < columns; ++column) {
            const Reference<css::beans::XPropertySet> sheetCell(sheet->getCellByPosition(column, row), UNO_QUERY_THROW);
            const auto cell = cells->getCellByPosition(column, row);
            const auto cursor = Reference<css::text::XText>(cell, UNO_QUERY_THROW)->createTextCursor();
            // Selecting to the end makes the cursor span the whole cell text, so its character
            // properties describe that text.
            cursor->gotoEnd(true);
            const Reference<css::beans::XPropertySet> chars(cursor, UNO_QUERY_THROW);
            for (const Attribute &attribute : list) {
                EXPECT_EQ(attribute.document(Reference<css::beans::XPropertySet>(cell, UNO_QUERY_THROW), chars),
                          attribute.sheet(sheetCell))
                    << attribute.name << " of row " << row + 1 << ", column " << column + 1;
                ++compared;
            }
        }
    // 45 rows × 8 columns × 14 attributes = 5040 comparisons.
    EXPECT_EQ(compared, (lastLooked - firstLooked + 6) * columns * 14);
    // The wrapped text is whole.
    EXPECT_EQ(toQString(Reference<css::text::XText>(cells->getCellByPosition(3, 47), UNO_QUERY_THROW)->getString()),
              QStringLiteral("a text long enough to be wrapped over several lines of its cell"));
    std::vector<qint32> all(columns);
    std::iota(all.begin(), all.end(), 0);
    // These are the sheet's widths of all eight columns, zero-based 0 to 7, passed through shares.
    const auto wanted = shares(sheetColumnWidths(sheet, all));
    // Rows at least as tall as the sheet's.
    const auto sheetRows = Reference<css::table::XColumnRowRange>(sheet, UNO_QUERY_THROW)->getRows();
    for (int row = 0; row < rows; ++row) {
        const auto height = [&](const Reference<css::table::XTableRows> &lines) {
            return Reference<css::beans::XPropertySet>(lines->getByIndex(row), UNO_QUERY_THROW)->getPropertyValue("Height").get<sal_Int32>();
        };
        // A table row may be taller than the sheet's row but never shorter.
        EXPECT_GE(height(table->getRows()), height(sheetRows)) << "row " << row + 1;
    }
    const auto arrived = shares(documentColumnWidths(table));
    ASSERT_EQ(arrived.size(), wanted.size());
    for (std::size_t column = 0; column < wanted.size(); ++column)
        EXPECT_NEAR(arrived[column], wanted[column], 0.02 * wanted[column]) << "column " << column + 1;
    closeDocument(document, "");
    closeDocument(workbookDoc, "");
}

TEST_F(CellLooksTest, ALookThatDiffersFromTheSheetIsReportedByItsCell)
{
    const QString book = workbook(QStringLiteral("changed.ods"), {lookedSheet()});
    ASSERT_TRUE(convertIn(pasteModes[0], book, smallBlocks()).empty()) << qPrintable(firstReport());
    const auto workbookDoc = openDocument(sharedOfficeContext(), book);
    const auto document = openDocument(sharedOfficeContext(), outDir() + QStringLiteral("/keep/changed_Looks.odt"));
    const auto sheet = firstSheet(workbookDoc);
    const auto rowsFor = [](const SheetBlock &) { return 30; };
    const auto unmerged = [](const SheetBlock &block) { return block.lastRow; };
    // The last zero-based row and column are 119 and 7. Each block gets 30 rows, and the block's
    // own last row is returned for merges, so no block is stretched.
    const auto blocks = planBlocks(rows - 1, columns - 1, 100, rowsFor, unmerged, unmerged);
    const LookProof proof(sharedOfficeContext(), workbookDoc, sheet, document, blocks, joinedTables(blocks, PasteLimits{}.joinedCells));
    // The unchanged pair must pass, so any later failure comes only from the two changes below.
    EXPECT_NO_THROW(proof.prove());
    // The sheet changes after the copy: C50 grows, F77 loses its size.
    Reference<css::beans::XPropertySet>(sheet->getCellByPosition(2, 49), UNO_QUERY_THROW)->setPropertyValue("CharHeight", Any(20.0f));
    // Position (5, 76) is F77, whose column was 8 pt; the expected message gives the document's
    // value first and the sheet's value second.
    Reference<css::beans::XPropertySet>(sheet->getCellByPosition(5, 76), UNO_QUERY_THROW)->setPropertyValue("CharHeight", Any(10.0f));
    try {
        // A second pass must throw Failure; returning normally is recorded as a failure of the
        // test.
        proof.prove();
        ADD_FAILURE() << "no report";
    } catch (const Failure &failure) {
        EXPECT_EQ(failure.description(),
                  QStringLiteral("the document does not show the look of cells C50 (font size 10 pt, not 20 pt), "
                                 "F77 (font size 8 pt, not 10 pt) as the sheet shows them; it was kept as it is."));
    }
    closeDocument(document, "");
    closeDocument(workbookDoc, "");
}

// One look over 7 rows by 4 columns, every other row empty: a cell in the
// middle of the look, filled or empty, that the document shows otherwise is
// named, as its first and last cells are.
TEST_F(CellLooksTest, ACellInTheMiddleOfItsLookThatTheDocumentShowsOtherwiseIsNamed)
{
    SheetData data{QStringLiteral("Middle"), {}, false, {}, {}};
    // Only rows 1, 3, 5 and 7 are filled, so rows 2, 4 and 6 carry the looks without text.
    for (int row = 1; row <= 7; row += 2)
        for (const char *column : {"A", "B", "C", "D"})
            data.cells.emplace_back(QString::fromUtf8(column) + QString::number(row), QStringLiteral("x"));
    for (const auto &[name, value] : {std::pair("CellBackColor", Any(sal_Int32(0xFFFF00))), std::pair("CharWeight", Any(150.0f))})
        data.looks.emplace_back(QStringLiteral("A1:D7"), QString::fromUtf8(name), value);
    const QString book = workbook(QStringLiteral("middle.ods"), {data});
    // With default limits, the 7 rows fit one table, matching the single block below.
    ASSERT_TRUE(convertIn(pasteModes[0], book).empty()) << qPrintable(firstReport());
    const auto workbookDoc = openDocument(sharedOfficeContext(), book);
    const auto document = openDocument(sharedOfficeContext(), outDir() + QStringLiteral("/keep/middle_Middle.odt"));
    // One block covers zero-based rows 0 to 6 and columns 0 to 3, that is A1:D7.
    const std::vector<SheetBlock> blocks{{0, 6, 0, 3}};
    const LookProof proof(sharedOfficeContext(), workbookDoc, firstSheet(workbookDoc), document, blocks, {0});
    EXPECT_NO_THROW(proof.prove());
    // In the document, the filled B3 loses its weight, the empty C4 gets another ground.
    const Reference<css::table::XCellRange> cells(firstTableOf(document), UNO_QUERY_THROW);
    // Position (1, 2) is the filled B3; its whole text is selected and set to weight 100, which is
    // not bold.
    const auto text = Reference<css::text::XText>(cells->getCellByPosition(1, 2), UNO_QUERY_THROW)->createTextCursor();
    text->gotoEnd(true);
    Reference<css::beans::XPropertySet>(text, UNO_QUERY_THROW)->setPropertyValue("CharWeight", Any(100.0f));
    // Position (2, 3) is C4 in the empty row 4, so a cell without text is checked too.
    Reference<css::beans::XPropertySet>(cells->getCellByPosition(2, 3), UNO_QUERY_THROW)->setPropertyValue("BackColor", Any(sal_Int32(0x00FF00)));
    try {
        proof.prove();
        ADD_FAILURE() << "no report";
    } catch (const Failure &failure) {
        EXPECT_EQ(failure.description(), QStringLiteral("the document does not show the look of cells B3 (bold off, not on), "
                                                        "C4 (background #00ff00, not #ffff00) as the sheet shows them; it was kept as it is."));
    }
    closeDocument(document, "");
    closeDocument(workbookDoc, "");
}

} // namespace
