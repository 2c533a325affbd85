#pragma once

#include "proof/cell_looks.h"
#include "proof/column_widths.h"
#include "proof/table_looks.h"

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/text/XTextTable.hpp>

#include <QString>

#include <vector>

namespace tablornis {

// Whether the tables of a text document show the look of the cells copied
// from a sheet ("Keep Cell Format"), block by block. The sheet is read in
// bulk: each block's groups of equal format, and where a conditional format
// may apply, what the office's copy of the block shows. The document's cells are read
// a few calls each, so each look of a block is looked for at its first and
// its last cell that holds text and at its first and last empty one,
// together with every table's column widths. A shortfall is thrown as a
// Failure that names the cells and what differs; the document stays as it
// is. A cell of several fonts is compared part by part, each in the font of
// its script.
//
// Not compared, since a text document cannot show them: whether a text is
// wrapped (a table cell always wraps), the font and the alignment of a cell
// without text, and the heights of rows (a table row grows with its text).
class LookProof {
public:
    // `tableOf` gives each of `blocks` its table, in the order the document holds them.
    // `workbook` holds `sheet` and has a view, which works out its conditional formats.
    LookProof(css::uno::Reference<css::uno::XInterface> workbook, css::uno::Reference<css::sheet::XSpreadsheet> sheet,
              css::uno::Reference<css::lang::XComponent> writer,
              const std::vector<SheetBlock> &blocks, std::vector<std::size_t> tableOf);

    void prove() const;

private:
    void compare() const;
    // How the table's column widths differ from the sheet's `columns`, or empty.
    QString widthDifference(const css::uno::Reference<css::text::XTextTable> &table, const std::vector<TableColumn> &columns) const;
    // The cells looked at, as (shown row, shown column): each look's first and
    // last cell on rows without merged areas, holding text where one does.
    std::vector<std::pair<std::size_t, std::size_t>> representatives(const ShownBlock &shown, const BlockLooks &looks) const;

    css::uno::Reference<css::uno::XInterface> m_workbook;
    css::uno::Reference<css::sheet::XSpreadsheet> m_sheet;
    css::uno::Reference<css::lang::XComponent> m_writer;
    const std::vector<SheetBlock> &m_blocks;
    std::vector<std::size_t> m_tableOf;
};


} // namespace tablornis
