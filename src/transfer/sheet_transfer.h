#pragma once

#include "paste/block_paste.h"
#include "transfer/conversion_options.h"
#include "transfer/office_steps.h"
#include "transfer/run_outputs.h"
#include "transfer/sheet_end.h"
#include "transfer/source_workbook.h"
#include "transfer/text_document.h"
#include "transfer/transfer_subject.h"
#include "paste/transfer_progress.h"
#include "office/office_connection.h"

#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/XCellRange.hpp>

#include <QString>

#include <functional>
#include <memory>

namespace tablornis {

class Trap;

// The sheet in work as its used area is found.
struct UsedArea {
    css::uno::Reference<css::sheet::XSpreadsheet> sheet;
    css::uno::Reference<css::table::XCellRange> range;
    css::uno::Reference<css::sheet::XSheetCellCursor> cursor;
    qint32 endRow = 0;
    qint32 endColumn = 0;
};

// What one transfer did in its run.
struct TransferTally {
    int documentsStored = 0;
    int sheetsSkipped = 0;
    // The documents of the run, which several transfers may share.
    std::shared_ptr<RunOutputs> outputs = std::make_shared<RunOutputs>();
};

// Carries spreadsheets through the office, one Writer document per sheet with
// content. One object serves one conversion run: the source workbook, the
// text document and the steps' bookkeeping live as long as the run; this
// class holds the procedure over them.
//
// When the office is replaced in the middle of a file (it did not answer in
// time, or it died), the loss is reported once, the file is opened again on
// the fresh office and the transfer goes on with the next sheet: a bad sheet
// costs that sheet only. Every report names the file, and the sheet where
// one is concerned, in plain words.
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
    int documentsStored() const { return m_tally.documentsStored; }
    // Sheets passed over in this run because all they hold lies within A1:B2.
    int sheetsSkipped() const { return m_tally.sheetsSkipped; }
    // The documents of a run that several transfers share (the jobs of a batch).
    void shareOutputs(std::shared_ptr<RunOutputs> outputs) { m_tally.outputs = std::move(outputs); }

    // Asked before each sheet, after a yield, and before a document is put in
    // place: true ends the file there, and it is closed as after its last
    // sheet; the sheet in work stores nothing. (A stop that cannot wait for
    // the sheet ends the office as well, which cuts the call under way.)
    std::function<bool()> stopRequested;
    // Told after each sheet how it ended.
    std::function<void(const SheetEnd &)> sheetEnded;

private:
    void openSource(Trap &trap); // steps 120 to 130
    void convertSheet(Trap &trap, int sheetIndex);
    // Steps 134 to 150: the sheet's used area, selected for the copy; false
    // when there is nothing to copy or it could not be selected.
    bool selectUsedArea(Trap &trap, int sheetIndex);
    void paste(Trap &trap);
    // A sheet larger than one paste carries goes block by block.
    void pasteBlocks(Trap &trap, int format, int line);
    void storeDocument(Trap &trap);

    // Why the documents of this file cannot be stored, or empty.
    QString unwritableOutput() const;
    // The clipboard format the options ask for, 0 for none.
    int chosenFormat() const;

    OfficeConnection m_connection;
    TransferSubject m_subject;
    OfficeSteps m_steps;
    const OptionsSource &m_options;
    Pause m_pause;
    Yield m_yield;
    TransferProgress m_progress;
    SourceWorkbook m_workbook;
    UsedArea m_area;
    BlockPaste m_blockPaste;
    TextDocument m_document;
    TransferTally m_tally;
};

// A sheet name made safe as part of a file name: no separator, no NUL.
QString safeSheetName(const QString &sheetName);

} // namespace tablornis
