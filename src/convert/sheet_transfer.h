#pragma once

#include "conversion_options.h"
#include "office_connection.h"
#include "property_values.h"
#include "platform/office_watchdog.h"

#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/XCellRange.hpp>

#include <QString>

#include <functional>

namespace tablornis {

class Trap;

// Carries spreadsheets through the office, one Writer document per sheet with
// content. One object serves one conversion run: the working objects, the
// argument arrays and the output path live as long as the run.
class SheetTransfer {
public:
    using Pause = std::function<void(double seconds)>;
    using Yield = std::function<void()>;

    SheetTransfer(OfficeProcess &office, const OptionsSource &options, Pause pause, Yield yield);

    // Steps 120 to 208 for one source file, each reported through the trap.
    void convertFile(Trap &trap, const QString &sourcePath);
    // Documents stored so far in this run.
    int documentsStored() const { return m_documentsStored; }

private:
    void convertSheet(Trap &trap, const QString &sourcePath, int sheetIndex);
    void paste(Trap &trap);
    void storeDocument(Trap &trap, const QString &sourcePath);
    // A call into the office: bounded in time, and a dead office is named as such.
    void inOffice(const std::function<void()> &call);
    // A step that is one call into the office.
    void officeStep(Trap &trap, int line, const std::function<void()> &call);
    QString sheetName(); // of the current sheet, safe in a file name

    OfficeProcess &m_office;
    OfficeWatchdog m_watchdog;
    OfficeConnection m_connection;
    const OptionsSource &m_options;
    Pause m_pause;
    Yield m_yield;

    css::uno::Reference<css::lang::XComponent> m_source;
    css::uno::Reference<css::frame::XController> m_sourceController;
    css::uno::Reference<css::frame::XFrame> m_sourceFrame;
    css::uno::Reference<css::sheet::XSpreadsheet> m_sheet;
    css::uno::Reference<css::table::XCellRange> m_range;
    css::uno::Reference<css::sheet::XSheetCellCursor> m_cursor;
    css::uno::Reference<css::lang::XComponent> m_writer;
    css::uno::Reference<css::frame::XController> m_writerController;
    css::uno::Reference<css::frame::XFrame> m_writerFrame;
    DispatchArgs m_args;
    qint32 m_endRow = 0;
    qint32 m_endColumn = 0;
    QString m_outputPath;
    QString m_outputUrl;
    int m_documentsStored = 0;
    // The office of this file's connection was ended or died: the file's
    // remaining office steps fail at once.
    QString m_officeLost;
};

// A sheet name made safe as part of a file name: no separator, no NUL.
QString safeSheetName(const QString &sheetName);

} // namespace tablornis
