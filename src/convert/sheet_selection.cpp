/*
 * Finds a sheet's used area and selects exactly those cells in an office view, so a following copy
 * takes them and nothing else. The sheet, a one-cell range at A1 and a cursor built on it are
 * fetched in turn; the cursor's end gives m_endRow and m_endColumn, and m_range then grows to A1
 * up to that end. A hidden sheet is copied into a scratch workbook whose view does the selecting,
 * and m_copyFrame names the frame holding the selection. The result is true only when the
 * selection reads back as the wanted range on the right sheet.
 */
#include "convert/sheet_transfer.h"

#include "office/document_calls.h"
#include "office/office_ref.h"
#include "office/uno_runtime.h"
#include "platform/trap.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets2.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

namespace tablornis {

using css::uno::Reference;
using css::uno::UNO_QUERY;

namespace {

bool sameRange(const css::table::CellRangeAddress &a, const css::table::CellRangeAddress &b)
{
    return a.Sheet == b.Sheet && a.StartColumn == b.StartColumn && a.StartRow == b.StartRow
        && a.EndColumn == b.EndColumn && a.EndRow == b.EndRow;
}

} // namespace

bool SheetTransfer::selectUsedArea(Trap &t, int sheetIndex)
{
    sheetStep(t, 134, [&] {
        // m_currentSheet is set here, so failures from later steps name the sheet.
        m_sheet = queried<css::sheet::XSpreadsheet>(sheetsOf(m_source)->getByIndex(sheetIndex), "the sheet is missing.");
        m_currentSheet = toQString(queried<css::container::XNamed>(m_sheet, "the sheet is missing.")->getName());
    });
    // The one-cell range at A1 only seeds the cursor.
    sheetStep(t, 136, [&] { m_range = required(m_sheet, "there is no sheet.")->getCellRangeByPosition(0, 0, 0, 0); });
    sheetStep(t, 138, [&] {
        const auto cellRange = queried<css::sheet::XSheetCellRange>(m_range, "there is no cell range.");
        m_cursor = required(m_sheet, "there is no sheet.")->createCursorByRange(cellRange);
    });
    sheetStep(t, 140, [&] {
        // With false the cursor moves onto the last used cell instead of stretching to it, so its
        // address is that single cell.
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
    // Rows and columns count from 0: an end at B2 gives 1 and 1 and the sheet is skipped, while an
    // end at C1 gives column 2 and it goes on.
    if (!t.test(146, [&] { return m_endRow > 1 || m_endColumn > 1; })) {
        // Only this test counts a skipped sheet; the return on skipping() does not.
        ++m_sheetsSkipped;
        return false;
    }

    sheetStep(t, 148, [&] {
        m_range = required(m_sheet, "there is no sheet.")->getCellRangeByPosition(0, 0, m_endColumn, m_endRow);
    });
    // A copy without the sheet's own cells selected would carry whatever was
    // selected before: such a sheet is given up here.
    bool selected = false;
    officeStep(t, 150, [&] {
        // The source's own view and frame are the default; the hidden-sheet branch replaces both.
        auto controller = m_sourceController;
        m_copyFrame = m_sourceFrame;
        auto sheet = m_sheet;
        // A hidden sheet cannot be selected, and the source is read-only, so
        // it cannot be shown: its copy in a scratch workbook is selected instead.
        if (!queried<css::beans::XPropertySet>(m_sheet, "there is no sheet.")->getPropertyValue("IsVisible").get<bool>()) {
            m_scratch = m_connection.desktop()->loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                                                    newDocumentLoadProperties(true));
            const auto sheets = queried<css::sheet::XSpreadsheets2>(
                queried<css::sheet::XSpreadsheetDocument>(m_scratch, "no scratch workbook could be created.")->getSheets(),
                "no scratch workbook could be created.");
            // importSheet puts the copy at position 0 and returns the index used to fetch it.
            const auto at = sheets->importSheet(queried<css::sheet::XSpreadsheetDocument>(m_source, "the file is not open."),
                                                toOUString(m_currentSheet), 0);
            sheet = queried<css::sheet::XSpreadsheet>(
                queried<css::container::XIndexAccess>(sheets, "no scratch workbook could be created.")->getByIndex(at),
                "no scratch workbook could be created.");
            queried<css::beans::XPropertySet>(sheet, "there is no sheet.")->setPropertyValue("IsVisible", css::uno::Any(true));
            // m_range now points at the copy with the same bounds, so the selection and later
            // reads use the scratch sheet.
            m_range = sheet->getCellRangeByPosition(0, 0, m_endColumn, m_endRow);
            controller = controllerOf(m_scratch, "no scratch workbook could be created.");
            // Later copy commands go to the scratch workbook's frame.
            m_copyFrame = controller->getFrame();
        }
        const auto view = queried<css::sheet::XSpreadsheetView>(controller, "the file is not open.");
        view->setActiveSheet(sheet);
        const auto selection = queried<css::view::XSelectionSupplier>(controller, "the file is not open.");
        selection->select(css::uno::Any(m_range));
        const auto wanted = queried<css::sheet::XCellRangeAddressable>(m_range, "there is no cell range.")->getRangeAddress();
        // A selection that is not one addressable range gives an empty reference here and fails
        // the check.
        const Reference<css::sheet::XCellRangeAddressable> got(selection->getSelection(), UNO_QUERY);
        const auto shown = view->getActiveSheet();
        // The address comparison includes the sheet index, and the shown sheet's name must match
        // the current sheet's name as well.
        if (!got.is() || !sameRange(got->getRangeAddress(), wanted)
            || queried<css::container::XNamed>(shown, "no sheet is shown.")->getName() != toOUString(m_currentSheet))
            throw Failure(QStringLiteral("LibreOffice could not select the sheet's cells, so it was not converted."));
        // Set only at the end of the step, so a step that did not run or stopped early leaves
        // false.
        selected = true;
    });
    return selected;
}

} // namespace tablornis
