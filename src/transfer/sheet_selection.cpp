/*
 * Finds the used area of one source sheet, selects it in the office for the clipboard copy, and
 * checks that the office really selected it. selectUsedArea runs as a chain of steps on m_steps
 * that share m_area: the sheet and its name, a one-cell range at A1, a cursor over it moved to the
 * end of the used area, then the end row and column read back. A sheet whose content lies within
 * A1:B2 stops there. For any other sheet the range grows to the whole used area, the paste blocks
 * are planned, and CopyView::select selects the first block. selects compares the office's
 * selection with the wanted range, allowing for filtered sheets.
 */
#include "transfer/sheet_transfer.h"

#include "office/document_calls.h"
#include "office/office_connection.h"
#include "office/office_ref.h"
#include "office/uno_runtime.h"
#include "platform/trap.h"

#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <algorithm>

namespace tablornis {

using css::table::CellRangeAddress;
using css::uno::Reference;
using css::uno::UNO_QUERY;

namespace {

// Equal only when all five fields match, the sheet included.
bool sameRange(const CellRangeAddress &a, const CellRangeAddress &b)
{
    return a.Sheet == b.Sheet && a.StartColumn == b.StartColumn && a.StartRow == b.StartRow
        && a.EndColumn == b.EndColumn && a.EndRow == b.EndRow;
}

// Both lists arrive by value and are sorted the same way, so the order the office lists ranges in
// does not matter; lists of different lengths are never equal.
bool sameRanges(std::vector<CellRangeAddress> a, std::vector<CellRangeAddress> b)
{
    const auto before = [](const CellRangeAddress &x, const CellRangeAddress &y) {
        return std::tie(x.StartRow, x.StartColumn, x.EndRow, x.EndColumn)
            < std::tie(y.StartRow, y.StartColumn, y.EndRow, y.EndColumn);
    };
    std::sort(a.begin(), a.end(), before);
    std::sort(b.begin(), b.end(), before);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameRange);
}

std::vector<CellRangeAddress> addresses(const Reference<css::sheet::XSheetCellRanges> &ranges)
{
    const auto list = ranges->getRangeAddresses();
    return {list.begin(), list.end()};
}

// Whether the selection is the range, or, on a filtered sheet, its shown cells:
// the office selects only what a user's copy would carry.
bool selects(const css::uno::Any &selection, const Reference<css::table::XCellRange> &range)
{
    const auto wanted = queried<css::sheet::XCellRangeAddressable>(range, "there is no cell range.")->getRangeAddress();
    std::vector<CellRangeAddress> got;
    // The office answers with one range or with a list of ranges; a selection that is neither
    // counts as not selected.
    if (const Reference<css::sheet::XCellRangeAddressable> one(selection, UNO_QUERY); one.is())
        got = {one->getRangeAddress()};
    else if (const Reference<css::sheet::XSheetCellRanges> several(selection, UNO_QUERY); several.is())
        got = addresses(several);
    else
        return false;
    // The common case: the one selected range is exactly the wanted one.
    if (got.size() == 1 && sameRange(got.front(), wanted))
        return true;
    // Otherwise the selection must equal the range's visible cells. With A1:C10 wanted and rows 4
    // and 5 filtered out, the office selects A1:C3 and A6:C10, which matches the query's answer.
    const auto visible = queried<css::sheet::XCellRangesQuery>(range, "there is no cell range.")->queryVisibleCells();
    return sameRanges(got, addresses(visible));
}

} // namespace

bool SheetTransfer::selectUsedArea(Trap &t, int sheetIndex)
{
    // Each step reads what the step before it stored in m_area, so their order is fixed.
    m_steps.sheetStep(t, 134, [&] {
        m_area.sheet = m_workbook.sheet(sheetIndex);
        m_subject.sheet = toQString(queried<css::container::XNamed>(m_area.sheet, "the sheet is missing.")->getName());
    });
    m_steps.sheetStep(t, 136, [&] {
        m_area.range = required(m_area.sheet, "there is no sheet.")->getCellRangeByPosition(0, 0, 0, 0);
    });
    m_steps.sheetStep(t, 138, [&] {
        const auto cellRange = queried<css::sheet::XSheetCellRange>(m_area.range, "there is no cell range.");
        m_area.cursor = required(m_area.sheet, "there is no sheet.")->createCursorByRange(cellRange);
    });
    // With false the cursor moves instead of growing, so afterwards its address is the last used
    // cell alone.
    m_steps.sheetStep(t, 140, [&] {
        queried<css::sheet::XUsedAreaCursor>(m_area.cursor, "there is no cursor.")->gotoEndOfUsedArea(false);
    });
    m_steps.sheetStep(t, 142, [&] {
        m_area.endRow = queried<css::sheet::XCellRangeAddressable>(m_area.cursor, "there is no cursor.")->getRangeAddress().EndRow;
    });
    m_steps.sheetStep(t, 144, [&] {
        m_area.endColumn =
            queried<css::sheet::XCellRangeAddressable>(m_area.cursor, "there is no cursor.")->getRangeAddress().EndColumn;
    });
    // Content wholly within A1:B2 counts as an empty sheet.
    if (m_steps.skipping())
        return false;
    // Rows and columns count from 0, so A1:B2 ends at row 1, column 1; content reaching C1 gives
    // endColumn 2 and the sheet goes on.
    if (!t.test(146, [&] { return m_area.endRow > 1 || m_area.endColumn > 1; })) {
        ++m_tally.sheetsSkipped;
        return false;
    }

    // A sheet too large is told before anything of it is copied.
    m_steps.sheetStep(t, 148, [&] {
        // The size is checked first, before the range is widened to the whole used area.
        m_blockPaste.boundSize(m_area.endRow, m_area.endColumn);
        m_area.range = required(m_area.sheet, "there is no sheet.")->getCellRangeByPosition(0, 0, m_area.endColumn, m_area.endRow);
    });
    // The cell count is formed in qint64. A sheet ending at row 1048575 and column 16383 holds
    // 1048576 × 16384 = 17179869184 cells, beyond a 32-bit int.
    if (!m_steps.skipping())
        m_progress.sheetBegun(sheetIndex, m_subject.sheet, (qint64(m_area.endRow) + 1) * (qint64(m_area.endColumn) + 1));
    // A copy without the sheet's own cells selected would carry whatever was
    // selected before: such a sheet is given up here.
    bool selected = false;
    // selected turns true only once select has returned without throwing.
    m_steps.officeStep(t, 150, [&] {
        const CopyView &view =
            m_workbook.show(m_area.sheet, m_subject.sheet, m_area.endRow, m_area.endColumn, chosenFormat() == metafileFormat);
        // The range is taken anew from the view's sheet. That sheet is the scratch copy when show
        // opened one, so later steps work on the sheet the view actually selects.
        m_area.range = view.sheet->getCellRangeByPosition(0, 0, m_area.endColumn, m_area.endRow);
        m_blockPaste.plan(view.workbook(), view.sheet, m_area.endRow, m_area.endColumn, chosenFormat(),
                          traitsOf(m_options.options().to).columns);
        view.select(m_blockPaste.blocks().front());
        selected = true;
    });
    return selected;
}

void CopyView::select(const SheetBlock &block) const
{
    // getCellRangeByPosition takes the column before the row in each corner.
    const auto range = required(sheet, "there is no sheet.")
                           ->getCellRangeByPosition(block.firstColumn, block.firstRow, block.lastColumn, block.lastRow);
    const auto view = queried<css::sheet::XSpreadsheetView>(controller, "the file is not open.");
    // The sheet is made active before the selection, so the selection lands on it.
    view->setActiveSheet(sheet);
    const auto selection = queried<css::view::XSelectionSupplier>(controller, "the file is not open.");
    selection->select(css::uno::Any(range));
    const auto shownName = queried<css::container::XNamed>(view->getActiveSheet(), "no sheet is shown.")->getName();
    // Both checks must pass: the selection matches the block, and the sheet shown is the one asked
    // for, compared by name.
    if (!selects(selection->getSelection(), range)
        || shownName != queried<css::container::XNamed>(sheet, "there is no sheet.")->getName())
        throw Failure(QStringLiteral("LibreOffice could not select the sheet's cells, so it was not converted."));
}

} // namespace tablornis
