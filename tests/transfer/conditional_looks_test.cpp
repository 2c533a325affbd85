/*
 * Writes a flat OpenDocument spreadsheet whose three columns carry conditional styles, converts it
 * in the first paste mode, and checks that the text document's table shows the look each cell's
 * condition chooses. The rows function fills the template's ROWS placeholder with five rows of
 * numbers, and each column gets its own automatic style. The test then reads the table cell by
 * cell: the ground of columns A and B, and the font, size and lines of column C. The conversion
 * must report nothing, or the test stops before it opens the output.
 */
#include "office/document_calls.h"
#include "office/uno_runtime.h"
#include "support/transfer_fixture.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

#include <QFile>

#include <gtest/gtest.h>

using namespace tablornis;
using namespace tablornis::testing;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

// Column A's own style is grey and bold, and a value above 5 takes the named
// style "Hot" (a pale yellow ground, dark red italic text); column B has no
// ground of its own, and a value below 0 takes the style "Ground", which
// sets only a ground; in column C a value above 5 takes "Framed": blue
// lines 0.26 mm wide at the top and left, DejaVu Serif at 14 pt.
const QByteArray conditionalSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:styles>
<style:style style:name="Hot" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:background-color="#ffffcc"/><style:text-properties fo:color="#c00000" fo:font-style="italic" fo:font-weight="normal"/></style:style>
<style:style style:name="Ground" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:background-color="#ffeb9c"/></style:style>
<style:style style:name="Framed" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:border-top="0.74pt solid #0000ff" fo:border-left="0.74pt solid #0000ff"/><style:text-properties style:font-name="DejaVu Serif" fo:font-family="&apos;DejaVu Serif&apos;" fo:font-size="14pt"/></style:style>
</office:styles>
<office:automatic-styles>
<style:style style:name="a" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:background-color="#b2b2b2"/><style:text-properties fo:font-weight="bold"/><style:map style:condition="cell-content()&gt;5" style:apply-style-name="Hot" style:base-cell-address="S.A1"/></style:style>
<style:style style:name="b" style:family="table-cell" style:parent-style-name="Default"><style:map style:condition="cell-content()&lt;0" style:apply-style-name="Ground" style:base-cell-address="S.B1"/></style:style>
<style:style style:name="c" style:family="table-cell" style:parent-style-name="Default"><style:map style:condition="cell-content()&gt;5" style:apply-style-name="Framed" style:base-cell-address="S.C1"/></style:style>
</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="S">
<table:table-column table:style-name="co"/><table:table-column/><table:table-column/>
ROWS
</table:table></office:spreadsheet></office:body></office:document>
)";

// Each cell carries its value twice: as office:value, which the conditions test, and as the text
// of its paragraph.
QByteArray rows()
{
    QByteArray result;
    // The numbers put each condition on both sides. Column A has 7, 9 and 6 above 5, column B has
    // -2 and -8 below 0 (0 itself does not count), and column C has 8, 6 and 9 above 5.
    const int values[][3] = {{3, 1, 8}, {7, -2, 2}, {9, 4, 6}, {1, -8, 0}, {6, 0, 9}};
    for (const auto &cells : values) {
        result += "<table:table-row>";
        // Indexing the literal "abc" by column picks the automatic style a, b or c, so each
        // column's condition comes with its cells.
        for (int column = 0; column < 3; ++column)
            result += QByteArray("<table:table-cell table:style-name=\"") + "abc"[column]
                + "\" office:value-type=\"float\" office:value=\"" + QByteArray::number(cells[column]) + "\"><text:p>"
                + QByteArray::number(cells[column]) + "</text:p></table:table-cell>";
        result += "</table:table-row>\n";
    }
    return result;
}

class ConditionalLooksTest : public TransferFixture {};

TEST_F(ConditionalLooksTest, TheDocumentShowsTheConditionsLookAndTheProofTakesItAsTheSheets)
{
    QFile file(path(QStringLiteral("conditions.fods")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The replace works on a copy of the template, so the constant keeps its placeholder.
    file.write(QByteArray(conditionalSheet).replace("ROWS", rows()));
    file.close();
    // An empty result means the conversion gave no report; otherwise the first report is printed.
    ASSERT_TRUE(convertIn(pasteModes[0], file.fileName()).empty()) << qPrintable(firstReport());
    // The output is read from the keep folder, under a name made of the workbook's name and its
    // sheet S.
    const auto document = openDocument(sharedOfficeContext(), outDir() + QStringLiteral("/keep/conditions_S.odt"));
    const Reference<css::table::XCellRange> table(firstTableOf(document), UNO_QUERY_THROW);
    const auto ground = [&](int column, int row) {
        const Reference<css::beans::XPropertySet> cell(table->getCellByPosition(column, row), UNO_QUERY_THROW);
        // A transparent ground reads as -1, so a cell with no ground of its own is told apart from
        // any colour.
        return cell->getPropertyValue("BackTransparent").get<bool>() ? -1 : cell->getPropertyValue("BackColor").get<sal_Int32>();
    };
    // In row 2, A holds 7, which is above 5, so Hot's pale yellow replaces the grey, and B holds
    // -2, which is below 0, so it takes Ground's colour. In row 5, B holds 0, which is not below
    // 0, so it stays transparent.
    const qint32 expected[][2] = {{0xB2B2B2, -1}, {0xFFFFCC, 0xFFEB9C}, {0xFFFFCC, -1}, {0xB2B2B2, 0xFFEB9C}, {0xFFFFCC, -1}};
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(ground(column, row), expected[row][column]) << "row " << row + 1 << ", column " << column + 1;
    // Column C: the condition's lines and font on the rows it holds for, none on the others.
    const bool framed[] = {true, false, true, false, true};
    for (int row = 0; row < 5; ++row) {
        const Reference<css::beans::XPropertySet> cell(table->getCellByPosition(2, row), UNO_QUERY_THROW);
        const Reference<css::text::XText> text(cell, UNO_QUERY_THROW);
        const auto characters = text->createTextCursor();
        // Selecting from the start to the end makes the cursor's character properties those of the
        // cell's whole text.
        characters->gotoEnd(true);
        const Reference<css::beans::XPropertySet> look(characters, UNO_QUERY_THROW);
        const std::string where = "row " + std::to_string(row + 1);
        EXPECT_EQ(toQString(look->getPropertyValue("CharFontName").get<rtl::OUString>()),
                  framed[row] ? QStringLiteral("DejaVu Serif") : QStringLiteral("Liberation Sans")) << where;
        // Cells whose condition does not hold keep the defaults, Liberation Sans at 10 pt.
        EXPECT_FLOAT_EQ(look->getPropertyValue("CharHeight").get<float>(), framed[row] ? 14 : 10) << where;
        for (const char *side : {"TopBorder", "LeftBorder", "BottomBorder"}) {
            const auto line = cell->getPropertyValue(rtl::OUString::createFromAscii(side)).get<css::table::BorderLine2>();
            // Only BottomBorder begins with 'B', so it is expected undrawn even on framed rows,
            // since Framed sets only the top and left lines.
            const bool drawn = framed[row] && side[0] != 'B';
            EXPECT_EQ(line.LineWidth > 0, drawn) << where << ' ' << side;
            if (drawn) {
                // 0.74 pt is about 0.26 mm, which is 26 in the 1/100 mm the width counts in; the
                // margin of 3 allows for rounding.
                EXPECT_NEAR(line.LineWidth, 26, 3) << where << ' ' << side;
                EXPECT_EQ(line.Color, 0x0000FF) << where << ' ' << side;
            }
        }
    }
    closeDocument(document, "");
}

} // namespace
