#pragma once

#include "proof/sheet_blocks.h"

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>

#include <QString>
#include <QStringList>

#include <vector>

namespace tablornis {

// What a block of a sheet shows, read in bulk: a few calls into the office
// for the whole block, not one for each cell.
struct ShownBlock {
    std::vector<qint32> rows;    // the visible rows of the sheet, top to bottom
    std::vector<qint32> columns; // the visible columns, left to right
    std::vector<css::table::CellRangeAddress> merged; // the merged areas within the block
    // Every shown cell's text as the sheet shows it, row by row over `columns`;
    // a cell that a merged area covers shows nothing, whatever it holds.
    std::vector<QString> texts;
    std::vector<bool> numbers; // whether each of them shows a number (or a date, a time, ...)

    const QString &text(std::size_t row, std::size_t column) const { return texts[row * columns.size() + column]; }
    // Inside a merged area and not its first cell.
    bool covered(qint32 row, qint32 column) const;
    // Whether a shown row holds a cell of its own: a row that merged areas
    // from the rows above cover wholly has no row in a text table.
    bool ownsCells(qint32 row) const;
};

// The block's shown rows, columns and merged areas; with `texts`, also its
// shown texts. `workbook` is the spreadsheet document that holds `sheet`.
ShownBlock shownBlock(const css::uno::Reference<css::uno::XInterface> &workbook,
                      const css::uno::Reference<css::sheet::XSpreadsheet> &sheet, const SheetBlock &block, bool texts);

// The lines of a text document's whole text that hold anything, in reading
// order: each paragraph of its body and of its tables' cells, each line of a
// paragraph with line breaks.
QStringList documentLines(const css::uno::Reference<css::lang::XComponent> &writer);

} // namespace tablornis
