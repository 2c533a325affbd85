#pragma once

#include "proof/cell_looks.h"
#include "proof/shown_texts.h"

namespace tablornis {

// What a sheet shows of a cell whose conditional format applies: the
// condition's ground, font colour, weight, slant and lines, in place of the
// cell's own. The office works conditions out only where it draws the
// cells or copies them: its copy of the block as HTML, taken from the
// workbook's view without the clipboard, says what each such cell shows.
//
// Gives the cells of `looks` whose look has a conditional format the look
// the copy of `shown`'s block shows; nothing is read for a block without
// one. `workbook` holds `sheet` and has a view.
void applyConditions(const css::uno::Reference<css::uno::XInterface> &workbook,
                     const css::uno::Reference<css::sheet::XSpreadsheet> &sheet, const ShownBlock &shown, BlockLooks &looks);

// The looks that the office's HTML of a block's cells shows for the cells of
// conditional looks, taken into `looks` (the HTML's rows and cells are
// those of `shown`).
void takeCopiedLooks(const QByteArray &html, const ShownBlock &shown, BlockLooks &looks);

} // namespace tablornis
