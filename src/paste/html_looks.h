#pragma once

#include "proof/cell_looks.h"
#include "proof/sheet_blocks.h"

#include <com/sun/star/lang/XComponent.hpp>

#include <QByteArray>

namespace tablornis {

// The HTML that the office writes for copied cells, made to carry each
// cell's look as the sheet shows it.
//
// The office writes the sheet's default font only in a rule of the head,
// which the paste does not apply, names a cell's font and size only where
// they differ from that default, gives sizes as HTML's seven steps (8 pt
// arrives as 7 pt) and no vertical alignment for the sheet's default, the
// bottom, where HTML's default is the middle. The text document's import
// honours CSS on a cell: a cell whose size is not the default gets it there
// exactly, in place of the step (which is the default's for 11 pt), and
// every cell its vertical alignment and its borders, each line's width
// exactly (the copy gives it in whole pixels, which the import takes as a
// hairline) and its style where CSS has it. The cells that keep the default take
// the text document's defaults, which are made the sheet's: CSS on every
// cell would cost the paste a sixth more.

// `html` as the office wrote it for `shown`, the cells of `looks.block`, of
// a sheet whose default size is `defaultSize` points.
QByteArray htmlWithLooks(const QByteArray &html, const ShownBlock &shown, const BlockLooks &looks, double defaultSize);

// Gives the text document the fonts and sizes (Western, Asian and complex)
// of the default cell style of `workbook` as its own defaults; returns the
// Western size in points.
double takeDefaultFont(const css::uno::Reference<css::uno::XInterface> &workbook,
                     const css::uno::Reference<css::lang::XComponent> &writer);

// Draws the borders whose style the import does not take from CSS (fine
// dashed, dash-dot, dash-dot-dot, thin double and the doubles of two widths)
// on the cells of the document's last table, just pasted from `block`, as
// the sheet draws them. Rows that a merged area crosses keep the nearest
// style that CSS gave them.
void drawUncarriedLines(const css::uno::Reference<css::sheet::XSpreadsheet> &sheet,
                        const css::uno::Reference<css::lang::XComponent> &writer, const SheetBlock &block);

// A link keeps the look of its cell's text: the text document's link styles
// (underlined, dark blue) add none of their own.
void plainLinks(const css::uno::Reference<css::lang::XComponent> &writer);

// The columns of a pasted table in the proportions of the sheet's. The text
// document's HTML import spreads a table's width over its columns by their
// texts, not by the widths the copy gives them; and tables of different
// widths, once joined, have no columns of their own any more.
//
// Gives the document's last table, just pasted from `block`, the widths of
// the block's visible columns, before it is joined to the table above;
// columns that cells merged alike in every row leave as one take their sum.
// A table whose rows part their cells at different edges keeps the widths
// its import gave it (the office gives no separators for it). A table wider
// than the page is fitted to it.
void matchLastTable(const css::uno::Reference<css::sheet::XSpreadsheet> &sheet,
                    const css::uno::Reference<css::lang::XComponent> &writer, const SheetBlock &block);

} // namespace tablornis
