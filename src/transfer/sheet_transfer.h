#pragma once

#include "paste/block_paste.h"
#include "transfer/conversion_options.h"
#include "transfer/run_outputs.h"
#include "transfer/sheet_end.h"
#include "paste/transfer_progress.h"
#include "office/office_connection.h"
#include "office/property_values.h"
#include "office/office_watchdog.h"

#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/CellAddress.hpp>
#include <com/sun/star/table/XCellRange.hpp>

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace tablornis {

class Trap;

// Carries spreadsheets through the office, one Writer document per sheet with
// content. One object serves one conversion run: the working objects, the
// argument arrays and the output path live as long as the run.
//
// When the office is replaced in the middle of a file (it did not answer in
// time, or it died), the loss is reported once, the file is opened again on
// the fresh office and the transfer goes on with the next sheet: a bad sheet
// costs that sheet only. Every report names the file, and the sheet where
// one is concerned, in plain words.
//
// Each cause is reported once: when a file cannot be opened, or a sheet
// cannot be taken, the steps that would only fail because of it are skipped.
class SheetTransfer {
public:
    using Pause = std::function<void(double seconds)>;
    using Yield = std::function<void()>;

    // `limits` tells how much one paste carries; tests make it small.
    // `progress` is told how far each file has come.
    SheetTransfer(OfficeProcess &office, const OptionsSource &options, Pause pause, Yield yield, PasteLimits limits = {},
                  TransferProgress progress = TransferProgress());

    // Steps 120 to 208 for one source file, each reported through the trap.
    void convertFile(Trap &trap, const QString &sourcePath);
    // Documents stored so far in this run.
    int documentsStored() const { return m_documentsStored; }
    // Sheets passed over in this run because all they hold lies within A1:B2.
    int sheetsSkipped() const { return m_sheetsSkipped; }
    // The documents of a run that several transfers share (the jobs of a batch).
    void shareOutputs(std::shared_ptr<RunOutputs> outputs) { m_outputs = std::move(outputs); }

    // Asked before each sheet, after a yield, and before a document is put in
    // place: true ends the file there, and it is closed as after its last
    // sheet; the sheet in work stores nothing. (A stop that cannot wait for
    // the sheet ends the office as well, which cuts the call under way.)
    std::function<bool()> stopRequested;
    // Told after each sheet how it ended.
    std::function<void(const SheetEnd &)> sheetEnded;

private:
    void openSource(Trap &trap);
    void loadSource(); // step 124
    void convertSheet(Trap &trap, int sheetIndex);
    // Steps 134 to 150: the sheet's used area, selected for the copy; false
    // when there is nothing to copy or it could not be selected.
    bool selectUsedArea(Trap &trap, int sheetIndex);
    void paste(Trap &trap);
    // A hidden sheet cannot be selected, and the read-only source cannot show
    // it: its copy in a scratch workbook, shown there, is selected instead.
    // So is the copy of a sheet with formulas for a picture, or with truth
    // values shown as numbers. The copy holds the source's results, not its
    // formulas, and shows `truthValues` as TRUE and FALSE.
    void openScratchWithSheet(const std::vector<css::table::CellAddress> &truthValues);
    void closeScratch();
    void storeDocument(Trap &trap);

    // A call into the office: bounded in time; a replaced office, an office
    // error and our own failures all come out as a plain description.
    void inOffice(int line, const std::function<void()> &call, OfficeWatchdog::Bound bound = OfficeWatchdog::Bound::Deadline);
    // The connection still reaches the office: false once the office broke it off.
    bool connectionAnswers();
    // A step that works with the office. Once the office was lost in this
    // file, the steps that would need it are skipped: the loss is reported.
    void officeStep(Trap &trap, int line, const std::function<void()> &call);
    // An office step without which the file, or the sheet in work, cannot go
    // on: once it failed, the steps that need it are skipped.
    void fileStep(Trap &trap, int line, const std::function<void()> &call,
                  OfficeWatchdog::Bound bound = OfficeWatchdog::Bound::Deadline);
    void sheetStep(Trap &trap, int line, const std::function<void()> &call);
    // Closes a document that is open, whatever failed before.
    void closeStep(Trap &trap, int line, const css::uno::Reference<css::lang::XComponent> &document);
    bool officeLost() const { return m_officeLost; }
    bool stopped() const { return stopRequested && stopRequested(); }
    // A failure that the steps to come depend on was reported.
    bool skipping() const { return m_officeLost || m_fileFailed || m_sheetFailed; }
    // Why the documents of this file cannot be stored, or empty.
    QString unwritableOutput() const;
    // "Sheet "S" of "/path/book.ods"", or the quoted path before a sheet is in work.
    QString subject() const;
    QString sheetName(); // of the current sheet, safe in a file name
    // The clipboard format the options ask for, 0 for none.
    int chosenFormat() const;
    void selectBlock(const SheetBlock &block);
    // A sheet larger than one paste carries goes block by block.
    void pasteBlocks(Trap &trap, int format, int line);

    OfficeProcess &m_office;
    OfficeWatchdog m_watchdog;
    OfficeConnection m_connection;
    const OptionsSource &m_options;
    Pause m_pause;
    Yield m_yield;
    TransferProgress m_progress;

    QString m_sourcePath;
    QString m_currentSheet; // the name of the sheet in work, empty between sheets
    css::uno::Reference<css::lang::XComponent> m_source;
    css::uno::Reference<css::frame::XController> m_sourceController;
    css::uno::Reference<css::frame::XFrame> m_sourceFrame;
    css::uno::Reference<css::lang::XComponent> m_scratch; // holds a hidden sheet's copy while it is carried over
    css::uno::Reference<css::frame::XFrame> m_copyFrame;  // where the copy is made: the source's, or the scratch's
    css::uno::Reference<css::frame::XController> m_copyController;
    css::uno::Reference<css::sheet::XSpreadsheet> m_copySheet;
    BlockPaste m_blockPaste;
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
    int m_sheetsSkipped = 0;
    std::shared_ptr<RunOutputs> m_outputs = std::make_shared<RunOutputs>();
    // The office was replaced while this file was in work, and it was reported.
    bool m_officeLost = false;
    bool m_fileFailed = false;  // the file could not be opened, and it was reported
    bool m_sheetFailed = false; // the sheet in work could not be taken, and it was reported
};

// A sheet name made safe as part of a file name: no separator, no NUL.
QString safeSheetName(const QString &sheetName);

} // namespace tablornis
