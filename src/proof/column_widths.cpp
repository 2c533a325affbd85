#include "proof/column_widths.h"

#include "office/office_ref.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/text/TableColumnSeparator.hpp>

#include <cmath>
#include <numeric>

namespace tablornis {

using css::uno::Reference;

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

std::vector<double> documentColumnWidths(const Reference<css::text::XTextTable> &table)
{
    const auto properties = queried<css::beans::XPropertySet>(table, "the text document has no tables.");
    css::uno::Sequence<css::text::TableColumnSeparator> separators;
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

} // namespace tablornis
