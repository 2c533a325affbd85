#pragma once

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

// A table's column widths in its own relative units, from its separators;
// empty when its rows have cells of different widths.
std::vector<double> documentColumnWidths(const css::uno::Reference<css::text::XTextTable> &table);

// The widths of the columns between the separators of a table `sum` wide.
std::vector<double> widthsBetween(const css::uno::Sequence<css::text::TableColumnSeparator> &separators, double sum);

// The share of each of the widths in their sum.
std::vector<double> shares(const std::vector<double> &widths);

} // namespace tablornis
