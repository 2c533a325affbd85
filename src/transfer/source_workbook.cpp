/*
 * Holds the open source spreadsheet and the view its sheets are copied from. load fills m_source;
 * takeController and takeFrame then keep the source's view, and sheetCount and sheet read its
 * sheets. For each sheet, show points m_copy either at that view or at a scratch workbook that
 * holds a copy of the sheet with results in place of formulas. CopyView::copy then dispatches the
 * clipboard copy from whichever frame m_copy names. closeScratch ends the scratch workbook after
 * each sheet, and release drops the source once it is closed.
 */
#include "transfer/source_workbook.h"

#include "transfer/office_steps.h"
#include "transfer/stored_results.h"
#include "office/document_calls.h"
#include "office/office_connection.h"
#include "office/staged_source.h"
#include "office/office_ref.h"
#include "office/property_values.h"
#include "office/uno_runtime.h"
#include "platform/failure.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XLoadable.hpp>
#include <com/sun/star/sheet/XCalculatable.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets2.hpp>
#include <com/sun/star/util/Date.hpp>

namespace tablornis {

SourceWorkbook::SourceWorkbook(OfficeConnection &connection, OfficeSteps &steps)
    : m_connection(connection), m_steps(steps)
{
}

SourceWorkbook::~SourceWorkbook() = default;

void SourceWorkbook::release()
{
    // The component is let go before the staged file it was opened from.
    m_source.clear();
    m_staged.reset();
}

void SourceWorkbook::takeController()
{
    m_controller = controllerOf(m_source, "the file is not open, so there is nothing to convert.");
}

void SourceWorkbook::takeFrame()
{
    m_frame = frameOf(m_source, "the file is not open, so there is nothing to convert.");
}

int SourceWorkbook::sheetCount() const
{
    return sheetsOf(m_source)->getCount();
}

css::uno::Reference<css::sheet::XSpreadsheet> SourceWorkbook::sheet(int index) const
{
    return queried<css::sheet::XSpreadsheet>(sheetsOf(m_source)->getByIndex(index), "the sheet is missing.");
}

const CopyView &SourceWorkbook::show(const css::uno::Reference<css::sheet::XSpreadsheet> &sheet, const QString &name,
                                     qint32 endRow, qint32 endColumn, bool picture)
{
    // Each call starts again from the source's own view, so a scratch view left by an earlier
    // sheet is not reused.
    m_copy.controller = m_controller;
    m_copy.frame = m_frame;
    m_copy.sheet = sheet;
    // Both checks read the source sheet as the office loaded it.
    const auto truthValues = truthValuesShownAsNumbers(m_source, sheet, endRow, endColumn);
    const bool formulas = holdsFormulas(sheet, endRow, endColumn);
    std::vector<StoredValue> workedOut;
    if (formulas) {
        // The workbook's null date is passed on for reading the file's stored results; it is
        // needed only when the sheet has formulas.
        const auto nullDate = queried<css::beans::XPropertySet>(m_source, "the file is not open.")
                                  ->getPropertyValue("NullDate")
                                  .get<css::util::Date>();
        workedOut = resultsWorkedOutAgain(
            sheet, endRow, endColumn,
            m_stored.of(name, m_connection.context(), QDate(nullDate.Year, nullDate.Month, nullDate.Day)));
    }
    // A scratch copy is needed when any of four things holds: the sheet is hidden, it has truth
    // values shown as numbers, some results differ from what the file stored, or a picture is
    // asked of a sheet with formulas.
    if (!queried<css::beans::XPropertySet>(sheet, "there is no sheet.")->getPropertyValue("IsVisible").get<bool>()
        || !truthValues.empty() || !workedOut.empty() || (picture && formulas))
        openScratchWithSheet(name, endRow, endColumn, truthValues, workedOut);
    return m_copy;
}

void SourceWorkbook::openScratchWithSheet(const QString &name, qint32 endRow, qint32 endColumn,
                                          const std::vector<css::table::CellAddress> &truthValues,
                                          const std::vector<StoredValue> &workedOut)
{
    // The sheet is copied in before the workbook has a view: the office's view
    // does not follow a sheet coming in reliably (it crashes now and then).
    const auto scratch = m_connection.context()->getServiceManager()->createInstanceWithContext(
        "com.sun.star.sheet.SpreadsheetDocument", m_connection.context());
    // Kept so that closeScratch can end this workbook after the sheet.
    m_scratch = queried<css::lang::XComponent>(scratch, "no scratch workbook could be created.");
    // initNew gives the new document its empty content before sheets are imported into it.
    queried<css::frame::XLoadable>(scratch, "no scratch workbook could be created.")->initNew();
    const auto sheets = queried<css::sheet::XSpreadsheets2>(
        queried<css::sheet::XSpreadsheetDocument>(scratch, "no scratch workbook could be created.")->getSheets(),
        "no scratch workbook could be created.");
    // The source sheet is imported at position 0; the returned index is where the copy ended up.
    const auto at = sheets->importSheet(queried<css::sheet::XSpreadsheetDocument>(m_source, "the file is not open."),
                                        toOUString(name), 0);
    // Worked out here, the copy's formulas would lose what the file stored
    // (and fetch what the file links to): it keeps the source's results.
    queried<css::sheet::XCalculatable>(scratch, "no scratch workbook could be created.")->enableAutomaticCalculation(false);
    const auto byIndex = queried<css::container::XIndexAccess>(sheets, "no scratch workbook could be created.");
    const auto copy = queried<css::sheet::XSpreadsheet>(byIndex->getByIndex(at), "no scratch workbook could be created.");
    // m_copy.sheet still names the source sheet here; it is pointed at the copy only after the
    // results are written.
    keepResultsOnly(m_copy.sheet, scratch, copy, endRow, endColumn, truthValues, workedOut);
    // Only the copy stays, so it is the sheet the view shows.
    const auto copyName = queried<css::container::XNamed>(copy, "there is no sheet.")->getName();
    for (const auto &other : sheets->getElementNames())
        if (other != copyName)
            sheets->removeByName(other);
    // A copy of a hidden sheet would stay hidden, and a hidden sheet cannot be selected.
    queried<css::beans::XPropertySet>(copy, "there is no sheet.")->setPropertyValue("IsVisible", css::uno::Any(true));

    const css::beans::PropertyValue model = MakePropertyValue("Model", css::uno::Any(scratch));
    // Loading private:object with the Model property shows the existing scratch document in a new
    // frame instead of loading a file.
    const auto shown = m_connection.desktop()->loadComponentFromURL("private:object", "_blank", 0, {&model, 1});
    m_copy.sheet = copy;
    m_copy.controller = controllerOf(shown, "no scratch workbook could be created.");
    m_copy.frame = m_copy.controller->getFrame();
}

void SourceWorkbook::closeScratch()
{
    // Without a scratch workbook, or with the office gone, there is nothing to close.
    if (!m_scratch.is() || m_steps.officeLost())
        return;
    try {
        m_steps.inOffice(196, [&] { closeDocument(m_scratch, "no scratch workbook."); });
    } catch (const Failure &) {
        // only a copy in the office's memory; it goes with the office
    }
    // The reference is cleared whether or not the close succeeded, so the next sheet starts
    // without one.
    m_scratch.clear();
}

void CopyView::copy(OfficeConnection &connection) const
{
    // Dispatched to m_copy's frame, so it copies from the scratch view whenever show opened one.
    dispatch(connection.dispatcher(), frame, ".uno:Copy", {});
}

} // namespace tablornis
