#pragma once

#include "proof/shown_texts.h"

#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/text/TableColumnSeparator.hpp>
#include <com/sun/star/text/XTextTable.hpp>

#include <QtGlobal>

#include <vector>

namespace tablornis {

// The widths of a sheet's columns and of a text table's, to be compared as
// shares of their sums.

// The widths of the sheet's `columns`, in 1/100 mm.
std::vector<double> sheetColumnWidths(const css::uno::Reference<css::sheet::XSpreadsheet> &sheet,
                                      const std::vector<qint32> &columns);

// A column of the text table that the HTML import makes of a block: one of
// the sheet's shown columns, or several that no cell's edge parts (cells
// merged over the same columns in every row leave one column of them).
struct TableColumn {
    qint32 first; // the first sheet column it holds
    double width; // of the sheet's columns it holds, in 1/100 mm
};
std::vector<TableColumn> tableColumns(const css::uno::Reference<css::sheet::XSpreadsheet> &sheet, const ShownBlock &shown);

// A table's column widths in its own relative units, from its separators;
// empty when its rows have cells of different widths.
std::vector<double> documentColumnWidths(const css::uno::Reference<css::text::XTextTable> &table);

// The widths of the columns between the separators of a table `sum` wide.
std::vector<double> widthsBetween(const css::uno::Sequence<css::text::TableColumnSeparator> &separators, double sum);

// The share of each of the widths in their sum.
std::vector<double> shares(const std::vector<double> &widths);
std::vector<double> shares(const std::vector<TableColumn> &columns);

} // namespace tablornis
