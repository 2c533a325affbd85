/*
 * Checks that LookProof compares a cell whose text mixes scripts part by part, each part against
 * the font of its script, since the office reports no single font or size for such a text. A sheet
 * with mixed Latin and Chinese text and a monospace cell is converted, then the workbook and the
 * stored document are opened again. The sheet's Western and Asian fonts and sizes are copied onto
 * each document cell so the proof first passes; then parts of A1 are changed, and the failure must
 * name each part with what differs in it. Both documents are closed at the end.
 */
#include "proof/look_proof.h"
#include "office/document_calls.h"
#include "office/uno_runtime.h"
#include "support/transfer_fixture.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

#include <gtest/gtest.h>

using namespace tablornis;
using namespace tablornis::testing;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

class SeveralFontsTest : public TransferFixture {};

// The office gives no one font or size for a text of several: the proof reads it part by part.
TEST_F(SeveralFontsTest, TheLookProofComparesEachPartOfATextOfSeveralFontsInItsScriptsFont)
{
    SheetData data{QStringLiteral("S"),
                   {{QStringLiteral("A1"), QStringLiteral("Total 合計")}, {QStringLiteral("B1"), QStringLiteral(" 6.3")},
                    {QStringLiteral("C3"), QStringLiteral("x")}}};
    // B1 alone gets a monospace font; A1 keeps the sheet's default.
    data.looks.emplace_back(QStringLiteral("B1"), QStringLiteral("CharFontName"), Any(rtl::OUString("DejaVu Sans Mono")));
    const QString book = workbook(QStringLiteral("fonts.ods"), {data});
    convertIn(pasteModes[0], book);
    const auto workbookDoc = openDocument(sharedOfficeContext(), book);
    // With this paste mode the document is stored under the keep folder of the output folder.
    const auto document = openDocument(sharedOfficeContext(), outDir() + QStringLiteral("/keep/fonts_S.odt"));
    const Reference<css::sheet::XSpreadsheet> sheet(sheetsOf(workbookDoc)->getByIndex(0), UNO_QUERY_THROW);
    const Reference<css::table::XCellRange> table(firstTableOf(document), UNO_QUERY_THROW);
    // Whatever the paste made of them, the cells of the document are given the sheet's fonts of each script.
    const auto cursorIn = [&](int column, int length) {
        const auto cursor = Reference<css::text::XText>(table->getCellByPosition(column, 0), UNO_QUERY_THROW)->createTextCursor();
        cursor->gotoStart(false);
        if (length > 0)
            cursor->goRight(sal_Int16(length), true);
        else
            cursor->gotoEnd(true);
        return Reference<css::beans::XPropertySet>(cursor, UNO_QUERY_THROW);
    };
    for (int column = 0; column < 2; ++column) {
        const Reference<css::beans::XPropertySet> cell(sheet->getCellByPosition(column, 0), UNO_QUERY_THROW);
        const auto text = cursorIn(column, 0);
        // Copies the Western and Asian font name and size from the sheet cell onto the whole text
        // of the matching document cell, so the first proof starts from a match.
        for (const char *name : {"CharFontName", "CharHeight", "CharFontNameAsian", "CharHeightAsian"})
            text->setPropertyValue(rtl::OUString::createFromAscii(name), cell->getPropertyValue(rtl::OUString::createFromAscii(name)));
    }
    // One block of rows 0 to 2 and columns 0 to 2, the area A1 to C3 that the sheet uses.
    const std::vector<SheetBlock> blocks{{0, 2, 0, 2}};
    const LookProof proof(sharedOfficeContext(), workbookDoc, sheet, document, blocks, {0});
    EXPECT_NO_THROW(proof.prove());
    // "Total" grows in the document: its Western part has two sizes, the Chinese part another font.
    cursorIn(0, 5)->setPropertyValue("CharHeight", Any(14.0f));
    const auto chinese = cursorIn(0, 0);
    chinese->setPropertyValue("CharFontNameAsian", Any(rtl::OUString("DejaVu Serif")));
    // Each part is named with what differs in it.
    try {
        // prove reports a mismatch by throwing Failure; returning normally is a failure of the
        // test.
        proof.prove();
        ADD_FAILURE() << "no report";
    } catch (const Failure &failure) {
        EXPECT_EQ(failure.description(),
                  QStringLiteral("the document does not show the look of cell A1 (font size (\"Total\") 14 pt, not 10 pt, "
                                 "font (\"合計\") DejaVu Serif, not DejaVu Sans) as the sheet shows them; it was kept as it is."));
    }
    closeDocument(document, "");
    closeDocument(workbookDoc, "");
}

} // namespace
