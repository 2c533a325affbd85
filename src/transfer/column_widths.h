#pragma once

#include "transfer/sheet_blocks.h"

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/text/XTextTable.hpp>

#include <vector>

namespace tablornis {

// The columns of the document's tables in the proportions of the sheet's.
// The text document's HTML import spreads a table's width over its columns
// by their texts, not by the widths the copy gives them; and tables of
// different widths, once joined, have no columns of their own any more.

// Gives the document's last table, just pasted from `block`, the widths of
// the block's visible columns, before it is joined to the table above. A
// table whose first row has cells of other widths (a merged area) keeps
// the widths its import gave it.
void matchLastTable(const css::uno::Reference<css::sheet::XSpreadsheet> &sheet,
                    const css::uno::Reference<css::lang::XComponent> &writer, const SheetBlock &block);

// The widths of the sheet's `columns`, in 1/100 mm.
std::vector<double> sheetColumnWidths(const css::uno::Reference<css::sheet::XSpreadsheet> &sheet,
                                      const std::vector<qint32> &columns);

// A table's column widths in its own relative units, from its separators;
// empty when its rows have cells of different widths.
std::vector<double> documentColumnWidths(const css::uno::Reference<css::text::XTextTable> &table);

// The share of each of the widths in their sum.
std::vector<double> shares(const std::vector<double> &widths);

} // namespace tablornis
