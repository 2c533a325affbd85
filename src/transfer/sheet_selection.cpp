#include "transfer/sheet_transfer.h"

#include "office/document_calls.h"
#include "office/office_connection.h"
#include "office/office_ref.h"
#include "office/property_values.h"
#include "office/uno_runtime.h"
#include "platform/trap.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XLoadable.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets2.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <algorithm>

namespace tablornis {

using css::table::CellRangeAddress;
using css::uno::Reference;
using css::uno::UNO_QUERY;

namespace {

bool sameRange(const CellRangeAddress &a, const CellRangeAddress &b)
{
    return a.Sheet == b.Sheet && a.StartColumn == b.StartColumn && a.StartRow == b.StartRow
        && a.EndColumn == b.EndColumn && a.EndRow == b.EndRow;
}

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
    if (const Reference<css::sheet::XCellRangeAddressable> one(selection, UNO_QUERY); one.is())
        got = {one->getRangeAddress()};
    else if (const Reference<css::sheet::XSheetCellRanges> several(selection, UNO_QUERY); several.is())
        got = addresses(several);
    else
        return false;
    if (got.size() == 1 && sameRange(got.front(), wanted))
        return true;
    const auto visible = queried<css::sheet::XCellRangesQuery>(range, "there is no cell range.")->queryVisibleCells();
    return sameRanges(got, addresses(visible));
}

} // namespace

bool SheetTransfer::selectUsedArea(Trap &t, int sheetIndex)
{
    sheetStep(t, 134, [&] {
        m_sheet = queried<css::sheet::XSpreadsheet>(sheetsOf(m_source)->getByIndex(sheetIndex), "the sheet is missing.");
        m_currentSheet = toQString(queried<css::container::XNamed>(m_sheet, "the sheet is missing.")->getName());
    });
    sheetStep(t, 136, [&] { m_range = required(m_sheet, "there is no sheet.")->getCellRangeByPosition(0, 0, 0, 0); });
    sheetStep(t, 138, [&] {
        const auto cellRange = queried<css::sheet::XSheetCellRange>(m_range, "there is no cell range.");
        m_cursor = required(m_sheet, "there is no sheet.")->createCursorByRange(cellRange);
    });
    sheetStep(t, 140, [&] {
        queried<css::sheet::XUsedAreaCursor>(m_cursor, "there is no cursor.")->gotoEndOfUsedArea(false);
    });
    sheetStep(t, 142, [&] {
        m_endRow = queried<css::sheet::XCellRangeAddressable>(m_cursor, "there is no cursor.")->getRangeAddress().EndRow;
    });
    sheetStep(t, 144, [&] {
        m_endColumn =
            queried<css::sheet::XCellRangeAddressable>(m_cursor, "there is no cursor.")->getRangeAddress().EndColumn;
    });
    // Content wholly within A1:B2 counts as an empty sheet.
    if (skipping())
        return false;
    if (!t.test(146, [&] { return m_endRow > 1 || m_endColumn > 1; })) {
        ++m_sheetsSkipped;
        return false;
    }

    // A sheet too large is told before anything of it is copied.
    sheetStep(t, 148, [&] {
        m_blockPaste.boundSize(m_endRow, m_endColumn);
        m_range = required(m_sheet, "there is no sheet.")->getCellRangeByPosition(0, 0, m_endColumn, m_endRow);
    });
    if (!skipping())
        m_progress.sheetBegun(sheetIndex, m_currentSheet, (qint64(m_endRow) + 1) * (qint64(m_endColumn) + 1));
    // A copy without the sheet's own cells selected would carry whatever was
    // selected before: such a sheet is given up here.
    bool selected = false;
    officeStep(t, 150, [&] {
        m_copyController = m_sourceController;
        m_copyFrame = m_sourceFrame;
        m_copySheet = m_sheet;
        if (!queried<css::beans::XPropertySet>(m_sheet, "there is no sheet.")->getPropertyValue("IsVisible").get<bool>())
            openScratchWithSheet();
        m_range = m_copySheet->getCellRangeByPosition(0, 0, m_endColumn, m_endRow);
        m_blockPaste.plan(m_copyController->getModel(), m_copySheet, m_endRow, m_endColumn, chosenFormat(),
                          traitsOf(m_options.options().to).columns);
        selectBlock(m_blockPaste.blocks().front());
        selected = true;
    });
    return selected;
}

void SheetTransfer::openScratchWithSheet()
{
    // The sheet is copied in before the workbook has a view: the office's view
    // does not follow a sheet coming in reliably (it crashes now and then).
    const auto scratch = m_connection.context()->getServiceManager()->createInstanceWithContext(
        "com.sun.star.sheet.SpreadsheetDocument", m_connection.context());
    m_scratch = queried<css::lang::XComponent>(scratch, "no scratch workbook could be created.");
    queried<css::frame::XLoadable>(scratch, "no scratch workbook could be created.")->initNew();
    const auto sheets = queried<css::sheet::XSpreadsheets2>(
        queried<css::sheet::XSpreadsheetDocument>(scratch, "no scratch workbook could be created.")->getSheets(),
        "no scratch workbook could be created.");
    const auto at = sheets->importSheet(queried<css::sheet::XSpreadsheetDocument>(m_source, "the file is not open."),
                                        toOUString(m_currentSheet), 0);
    const auto byIndex = queried<css::container::XIndexAccess>(sheets, "no scratch workbook could be created.");
    const auto copy = queried<css::sheet::XSpreadsheet>(byIndex->getByIndex(at), "no scratch workbook could be created.");
    // Only the copy stays, so it is the sheet the view shows.
    const auto copyName = queried<css::container::XNamed>(copy, "there is no sheet.")->getName();
    for (const auto &name : sheets->getElementNames())
        if (name != copyName)
            sheets->removeByName(name);
    queried<css::beans::XPropertySet>(copy, "there is no sheet.")->setPropertyValue("IsVisible", css::uno::Any(true));

    const css::beans::PropertyValue model = MakePropertyValue("Model", css::uno::Any(scratch));
    const auto shown = m_connection.desktop()->loadComponentFromURL("private:object", "_blank", 0, {&model, 1});
    m_copySheet = copy;
    m_copyController = controllerOf(shown, "no scratch workbook could be created.");
    m_copyFrame = m_copyController->getFrame();
}

void SheetTransfer::selectBlock(const SheetBlock &block)
{
    const auto range = required(m_copySheet, "there is no sheet.")
                           ->getCellRangeByPosition(block.firstColumn, block.firstRow, block.lastColumn, block.lastRow);
    const auto view = queried<css::sheet::XSpreadsheetView>(m_copyController, "the file is not open.");
    view->setActiveSheet(m_copySheet);
    const auto selection = queried<css::view::XSelectionSupplier>(m_copyController, "the file is not open.");
    selection->select(css::uno::Any(range));
    const auto shownName = queried<css::container::XNamed>(view->getActiveSheet(), "no sheet is shown.")->getName();
    if (!selects(selection->getSelection(), range)
        || shownName != queried<css::container::XNamed>(m_copySheet, "there is no sheet.")->getName())
        throw Failure(QStringLiteral("LibreOffice could not select the sheet's cells, so it was not converted."));
}

} // namespace tablornis
