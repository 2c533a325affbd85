#include "office/document_calls.h"
#include "support/transfer_fixture.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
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
// sets only a ground.
const QByteArray conditionalSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:styles>
<style:style style:name="Hot" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:background-color="#ffffcc"/><style:text-properties fo:color="#c00000" fo:font-style="italic" fo:font-weight="normal"/></style:style>
<style:style style:name="Ground" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:background-color="#ffeb9c"/></style:style>
</office:styles>
<office:automatic-styles>
<style:style style:name="a" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:background-color="#b2b2b2"/><style:text-properties fo:font-weight="bold"/><style:map style:condition="cell-content()&gt;5" style:apply-style-name="Hot" style:base-cell-address="S.A1"/></style:style>
<style:style style:name="b" style:family="table-cell" style:parent-style-name="Default"><style:map style:condition="cell-content()&lt;0" style:apply-style-name="Ground" style:base-cell-address="S.B1"/></style:style>
</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="S">
<table:table-column table:style-name="co"/><table:table-column/><table:table-column/>
ROWS
</table:table></office:spreadsheet></office:body></office:document>
)";

QByteArray rows()
{
    QByteArray result;
    const int values[][2] = {{3, 1}, {7, -2}, {9, 4}, {1, -8}, {6, 0}};
    for (const auto &pair : values) {
        result += "<table:table-row>";
        for (int column = 0; column < 2; ++column)
            result += QByteArray("<table:table-cell table:style-name=\"") + (column == 0 ? "a" : "b")
                + "\" office:value-type=\"float\" office:value=\"" + QByteArray::number(pair[column]) + "\"><text:p>"
                + QByteArray::number(pair[column]) + "</text:p></table:table-cell>";
        result += "<table:table-cell office:value-type=\"string\"><text:p>c</text:p></table:table-cell></table:table-row>\n";
    }
    return result;
}

class ConditionalLooksTest : public TransferFixture {};

TEST_F(ConditionalLooksTest, TheDocumentShowsTheConditionsLookAndTheProofTakesItAsTheSheets)
{
    QFile file(path(QStringLiteral("conditions.fods")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(conditionalSheet).replace("ROWS", rows()));
    file.close();
    ASSERT_TRUE(convertIn(pasteModes[0], file.fileName()).empty()) << qPrintable(firstReport());
    const auto document = openDocument(sharedOfficeContext(), outDir() + QStringLiteral("/keep/conditions_S.odt"));
    const Reference<css::table::XCellRange> table(firstTableOf(document), UNO_QUERY_THROW);
    const auto ground = [&](int column, int row) {
        const Reference<css::beans::XPropertySet> cell(table->getCellByPosition(column, row), UNO_QUERY_THROW);
        return cell->getPropertyValue("BackTransparent").get<bool>() ? -1 : cell->getPropertyValue("BackColor").get<sal_Int32>();
    };
    const qint32 expected[][2] = {{0xB2B2B2, -1}, {0xFFFFCC, 0xFFEB9C}, {0xFFFFCC, -1}, {0xB2B2B2, 0xFFEB9C}, {0xFFFFCC, -1}};
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(ground(column, row), expected[row][column]) << "row " << row + 1 << ", column " << column + 1;
    closeDocument(document, "");
}

} // namespace
