#pragma once

#include "proof/cell_looks.h"
#include "proof/shown_texts.h"

#include <QByteArray>

namespace tablornis {

// What a sheet shows of a cell whose conditional format applies: the
// condition's ground, font, size, colour, weight, slant, lines and borders,
// in place of the cell's own. The office works conditions out only where it
// draws the cells or copies them, and its HTML copy tells only part of a
// look (no borders, sizes in steps). So the copy tells which of the cell's
// own look and the looks of the styles its conditions apply (in their
// order) it shows, and that look is taken whole; where none agrees with the
// copy, what the copy shows over the cell's own look. A condition whose
// style changes only what the copy does not tell (borders alone) cannot be
// told from none, and the cell keeps its own look.
//
// Gives the cells of `looks` whose look has a conditional format the look
// the copy of `shown`'s block shows; nothing is read for a block without
// one. `workbook` holds `sheet` and has a view.
void applyConditions(const css::uno::Reference<css::uno::XInterface> &workbook,
                     const css::uno::Reference<css::sheet::XSpreadsheet> &sheet, const ShownBlock &shown, BlockLooks &looks);

// The same from the office's HTML of the block's cells at hand (the rows
// and cells of `shown`), as the paste has it.
void applyCopiedConditions(const QByteArray &html, const css::uno::Reference<css::uno::XInterface> &workbook,
                           const css::uno::Reference<css::sheet::XSpreadsheet> &sheet, const ShownBlock &shown,
                           BlockLooks &looks);

} // namespace tablornis
