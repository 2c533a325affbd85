#pragma once

#include "proof/cell_looks.h"
#include "proof/column_widths.h"
#include "proof/table_looks.h"

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>

#include <vector>

namespace tablornis {

// Whether the tables of a text document show the look of the cells copied
// from a sheet ("Keep Cell Format"), block by block, every cell and every
// table's column widths. The sheet is read in bulk: each block's groups of
// equal format, the parts of its texts of several looks, and where a
// conditional format may apply, what the office's copy of the block shows.
// The document is read in bulk too, from the flat XML copy that the office
// stores of it. A shortfall is thrown as a Failure that names the first
// cells that differ and what differs; the document stays as it is. Each
// part of a cell's text is compared in the font of its script.
//
// Not compared, since a text document cannot show them: whether a text is
// wrapped (a table cell always wraps), the font and the alignment of a cell
// without text, and the heights of rows (a table row grows with its text).
class LookProof {
public:
    // `tableOf` gives each of `blocks` its table, in the order the document holds them.
    // `workbook` holds `sheet` and has a view, which works out its conditional formats.
    // `context` is the office's.
    LookProof(css::uno::Reference<css::uno::XComponentContext> context, css::uno::Reference<css::uno::XInterface> workbook,
              css::uno::Reference<css::sheet::XSpreadsheet> sheet,
              css::uno::Reference<css::lang::XComponent> writer,
              const std::vector<SheetBlock> &blocks, std::vector<std::size_t> tableOf);

    void prove() const;

private:
    void compare() const;

    css::uno::Reference<css::uno::XComponentContext> m_context;
    css::uno::Reference<css::uno::XInterface> m_workbook;
    css::uno::Reference<css::sheet::XSpreadsheet> m_sheet;
    css::uno::Reference<css::lang::XComponent> m_writer;
    const std::vector<SheetBlock> &m_blocks;
    std::vector<std::size_t> m_tableOf;
};


} // namespace tablornis
