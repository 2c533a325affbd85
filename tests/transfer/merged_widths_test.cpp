#include "proof/column_widths.h"
#include "office/document_calls.h"
#include "support/transfer_fixture.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

#include <gtest/gtest.h>

using namespace tablornis;
using namespace tablornis::testing;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

class MergedWidthsTest : public TransferFixture {};

// Cells merged over the same columns in every row leave one column of the
// table for them: it takes their share of the sheet's width, and the
// columns beside it theirs.
TEST_F(MergedWidthsTest, ColumnsThatMergedCellsJoinInEveryRowTakeTheirSumOfTheWidth)
{
    // Two texts of three lines, merged over A1:G1 and H1:M1, in columns of several widths.
    SheetData two{QStringLiteral("Two"), {{QStringLiteral("A1"), QStringLiteral("first\nsecond\nthird")},
                                          {QStringLiteral("H1"), QStringLiteral("one\ntwo\nthree")}}};
    two.merged = {QStringLiteral("A1:G1"), QStringLiteral("H1:M1")};
    two.columnWidths = {{0, 4000}, {3, 1000}, {9, 5000}};
    // Columns A and B merged in every row, beside C and D.
    SheetData rows{QStringLiteral("Rows"), {}};
    for (int row = 1; row <= 4; ++row) {
        rows.cells.emplace_back(QStringLiteral("A%1").arg(row), QStringLiteral("label %1").arg(row));
        rows.cells.emplace_back(QStringLiteral("C%1").arg(row), QStringLiteral("c%1").arg(row));
        rows.cells.emplace_back(QStringLiteral("D%1").arg(row), QStringLiteral("a longer text in d%1").arg(row));
        rows.merged.push_back(QStringLiteral("A%1:B%1").arg(row));
    }
    rows.columnWidths = {{0, 1000}, {1, 3000}, {2, 2000}, {3, 2000}};
    const QString book = workbook(QStringLiteral("merged.ods"), {two, rows});
    EXPECT_TRUE(convertIn(pasteModes[0], book).empty()) << qPrintable(firstReport());
    const double standard = 2258; // the width of a column the sheet leaves as it is, in 1/100 mm
    const struct {
        const char *document;
        std::vector<double> widths; // the sheet's, of the table's columns
    } cases[] = {
        {"merged_Two.odt", {4000 + 1000 + 5 * standard, 5000 + 5 * standard}},
        {"merged_Rows.odt", {1000 + 3000, 2000, 2000}},
    };
    for (const auto &each : cases) {
        const auto document = openDocument(sharedOfficeContext(), outDir() + QStringLiteral("/keep/") + QString::fromUtf8(each.document));
        const Reference<css::container::XIndexAccess> tables(
            Reference<css::text::XTextTablesSupplier>(document, UNO_QUERY_THROW)->getTextTables(), UNO_QUERY_THROW);
        const auto arrived = shares(documentColumnWidths(Reference<css::text::XTextTable>(tables->getByIndex(0), UNO_QUERY_THROW)));
        const auto wanted = shares(each.widths);
        ASSERT_EQ(arrived.size(), wanted.size()) << each.document;
        for (std::size_t column = 0; column < wanted.size(); ++column)
            EXPECT_NEAR(arrived[column], wanted[column], 0.02 * wanted[column]) << each.document << " column " << column + 1;
        closeDocument(document, "");
    }
}

} // namespace
