#pragma once

#include "proof/sheet_blocks.h"
#include "transfer/stored_values.h"

#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/CellAddress.hpp>

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace tablornis {

class OfficeConnection;
class OfficeSteps;
class StagedSource;

// Where the sheet in work is shown for its copy: the source's own view, or a
// scratch workbook's.
struct CopyView {
    css::uno::Reference<css::frame::XController> controller;
    css::uno::Reference<css::frame::XFrame> frame;
    css::uno::Reference<css::sheet::XSpreadsheet> sheet;

    // The workbook that holds the sheet shown.
    css::uno::Reference<css::frame::XModel> workbook() const { return controller->getModel(); }
    // Shows the sheet with the block selected; throws when the office did not select it.
    void select(const SheetBlock &block) const;
    // Copies the selection to the office's clipboard.
    void copy(OfficeConnection &connection) const;
};

// The spreadsheet file in work, opened read-only in the office, with the view
// that its sheets are copied from.
class SourceWorkbook {
public:
    SourceWorkbook(OfficeConnection &connection, OfficeSteps &steps);
    ~SourceWorkbook();

    // Opens the file; throws its plain reason when it cannot. `outputProblem`
    // tells, before anything is opened, why no document of it could be stored.
    void load(const QString &path, const std::function<QString()> &outputProblem);
    void takeController();
    void takeFrame();
    int sheetCount() const;
    css::uno::Reference<css::sheet::XSpreadsheet> sheet(int index) const;

    // Shows the sheet, whose used area ends as given, for its copy. A hidden
    // sheet cannot be selected, and the read-only source cannot show it: its
    // copy in a scratch workbook, shown there, is selected instead. So is the
    // copy of a sheet with formulas for a `picture` (the office works out a
    // picture's formulas anew), of a sheet with truth values that the
    // office shows as numbers, and of one whose formulas the office worked
    // out as it opened the file. The copy holds the results the file stored,
    // not its formulas, and shows truth values as TRUE and FALSE.
    const CopyView &show(const css::uno::Reference<css::sheet::XSpreadsheet> &sheet, const QString &name, qint32 endRow,
                         qint32 endColumn, bool picture);
    const CopyView &copyView() const { return m_copy; }
    // Closes the scratch workbook of a hidden sheet, if one is open.
    void closeScratch();

    const css::uno::Reference<css::lang::XComponent> &component() const { return m_source; }
    // Lets go of the file once it is closed.
    void release();

private:
    void openScratchWithSheet(const QString &name, qint32 endRow, qint32 endColumn,
                              const std::vector<css::table::CellAddress> &truthValues,
                              const std::vector<StoredValue> &workedOut);

    OfficeConnection &m_connection;
    OfficeSteps &m_steps;
    std::unique_ptr<StagedSource> m_staged; // the file as the office sees it, while it is open
    css::uno::Reference<css::lang::XComponent> m_source;
    FileResults m_stored; // what the file's formulas stored
    css::uno::Reference<css::frame::XController> m_controller;
    css::uno::Reference<css::frame::XFrame> m_frame;
    css::uno::Reference<css::lang::XComponent> m_scratch; // holds the sheet's copy while it is carried over
    CopyView m_copy;
};

} // namespace tablornis
