/*
 * Works out column widths so a sheet block can be compared with the text table the HTML import
 * makes of it. tableColumns joins the sheet's shown columns into the table's columns wherever no
 * cell edge parts them, summing their widths; documentColumnWidths reads the text table's widths
 * from its separators. The two are in different units, so shares turns each into fractions of its
 * sum for comparison.
 */
#include "proof/column_widths.h"

#include "office/office_ref.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/text/TableColumnSeparator.hpp>

#include <cmath>
#include <numeric>

namespace tablornis {

using css::uno::Reference;

// Each separator ends one column and the sum ends the last, so n separators give n + 1 widths:
// separators at 2500 and 6000 with sum 10000 give 2500, 3500, 4000.
std::vector<double> widthsBetween(const css::uno::Sequence<css::text::TableColumnSeparator> &separators, double sum)
{
    std::vector<double> widths;
    double previous = 0;
    for (const auto &separator : separators) {
        widths.push_back(separator.Position - previous);
        previous = separator.Position;
    }
    widths.push_back(sum - previous);
    return widths;
}

std::vector<double> sheetColumnWidths(const Reference<css::sheet::XSpreadsheet> &sheet, const std::vector<qint32> &columns)
{
    const auto all = queried<css::table::XColumnRowRange>(sheet, "there is no sheet.")->getColumns();
    std::vector<double> widths;
    for (const qint32 column : columns)
        widths.push_back(queried<css::beans::XPropertySet>(all->getByIndex(column), "there is no column.")
                             ->getPropertyValue("Width")
                             .get<sal_Int32>());
    return widths;
}

std::vector<TableColumn> tableColumns(const Reference<css::sheet::XSpreadsheet> &sheet, const ShownBlock &shown)
{
    // Where a cell of a row that has cells of its own ends, by shown column.
    std::vector<bool> edge(shown.columns.size(), false);
    // The last shown column always ends the table.
    if (!edge.empty())
        edge.back() = true;
    for (const qint32 row : shown.rows) {
        // Only rows with cells of their own place edges.
        if (!shown.ownsCells(row))
            continue;
        for (std::size_t column = 0; column < shown.columns.size(); ++column) {
            // A covered cell has no edge of its own; a merged area that starts here moves its edge
            // to the last shown column still inside the area.
            if (shown.covered(row, shown.columns[column]))
                continue;
            std::size_t last = column;
            for (const auto &area : shown.merged)
                if (area.StartRow == row && area.StartColumn == shown.columns[column])
                    while (last + 1 < shown.columns.size() && shown.columns[last + 1] <= area.EndColumn)
                        ++last;
            edge[last] = true;
        }
    }
    const auto widths = sheetColumnWidths(sheet, shown.columns);
    std::vector<TableColumn> columns;
    // A table column starts at the first shown column and after every edge and sums the widths up
    // to the next; with edges only after B and C, columns A, B, C become A + B and C.
    bool starts = true;
    for (std::size_t column = 0; column < shown.columns.size(); ++column) {
        if (starts)
            columns.push_back({shown.columns[column], 0});
        columns.back().width += widths[column];
        starts = edge[column];
    }
    return columns;
}

std::vector<double> documentColumnWidths(const Reference<css::text::XTextTable> &table)
{
    const auto properties = queried<css::beans::XPropertySet>(table, "the text document has no tables.");
    css::uno::Sequence<css::text::TableColumnSeparator> separators;
    // The separators must number one fewer than the columns; otherwise, as when rows have cells of
    // different widths, no widths are given.
    if (!(properties->getPropertyValue("TableColumnSeparators") >>= separators)
        || separators.getLength() + 1 != table->getColumns()->getCount())
        return {};
    return widthsBetween(separators, properties->getPropertyValue("TableColumnRelativeSum").get<sal_Int16>());
}

std::vector<double> shares(const std::vector<double> &widths)
{
    const double sum = std::accumulate(widths.begin(), widths.end(), 0.0);
    std::vector<double> result;
    for (const double width : widths)
        result.push_back(sum > 0 ? width / sum : 0);
    return result;
}

std::vector<double> shares(const std::vector<TableColumn> &columns)
{
    std::vector<double> widths;
    for (const TableColumn &column : columns)
        widths.push_back(column.width);
    return shares(widths);
}

} // namespace tablornis
