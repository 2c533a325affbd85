#pragma once

#include "paste/cell_characters.h"
#include "proof/sheet_blocks.h"

#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

namespace tablornis {

// The office's copy of cells, taken from its private clipboard, rewritten to
// say what the sheet shows (html_cells.h, rtf_cells.h), in HTML with each
// cell's look (html_looks.h), and put back.

// Puts the copy of `block` of `sheet` (in `workbook`) on the office's
// clipboard back as the sheet shows it, in the flavour that `format` (HTML or
// RTF) pastes, alone; the next copy replaces it. HTML carries each cell's
// look, for a sheet whose default font size is `defaultSize` points; with
// it come the cells whose characters the paste cannot give their look.
std::vector<CellCharacters> copyAsShown(const css::uno::Reference<css::uno::XComponentContext> &context, int format,
                 const css::uno::Reference<css::uno::XInterface> &workbook,
                 const css::uno::Reference<css::sheet::XSpreadsheet> &sheet, const SheetBlock &block, double defaultSize);

// Empties the office's clipboard: a rewritten copy lives in this process,
// and the office need not hold on to it once it is pasted.
void forgetCopy(const css::uno::Reference<css::uno::XComponentContext> &context);

} // namespace tablornis
