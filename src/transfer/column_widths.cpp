/*
 * Makes the columns of the document's last table take the same shares of its width as the sheet's
 * visible columns. A text table keeps its column edges as separators in a relative unit whose
 * total is TableColumnRelativeSum; widthsBetween turns them into widths, and shares turns any
 * widths into fractions of their sum. matchLastTable compares the two sets of shares and, only
 * when they differ, writes new separators with the undo manager locked.
 */
#include "transfer/column_widths.h"

#include "transfer/shown_texts.h"
#include "office/office_ref.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/document/XUndoManagerSupplier.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/text/TableColumnSeparator.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

#include <cmath>
#include <numeric>

namespace tablornis {

using css::uno::Reference;

namespace {

using Separators = css::uno::Sequence<css::text::TableColumnSeparator>;

// The widths of the columns between the separators of a table `sum` wide.
std::vector<double> widthsBetween(const Separators &separators, double sum)
{
    // Example: separators at 2000 and 5000 in a sum of 10000 give widths 2000 and 3000, and the
    // last column takes the remaining 5000.
    std::vector<double> widths;
    double previous = 0;
    for (const auto &separator : separators) {
        widths.push_back(separator.Position - previous);
        previous = separator.Position;
    }
    widths.push_back(sum - previous);
    return widths;
}

} // namespace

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
    Separators separators;
    // A separator count other than columns minus one gives an empty result rather than widths that
    // belong to no column.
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

void matchLastTable(const Reference<css::sheet::XSpreadsheet> &sheet, const Reference<css::lang::XComponent> &writer,
                    const SheetBlock &block)
{
    const auto tables = queried<css::container::XIndexAccess>(
        queried<css::text::XTextTablesSupplier>(writer, "no text document could be created.")->getTextTables(),
        "the text document has no tables.");
    if (tables->getCount() == 0)
        return;
    // Wanted shares come from the widths of the block's shown columns, in the order shownBlock
    // lists them.
    const auto wanted = shares(sheetColumnWidths(sheet, shownBlock({}, sheet, block, false).columns));
    const auto properties = queried<css::beans::XPropertySet>(tables->getByIndex(tables->getCount() - 1),
                                                              "the text document has no tables.");
    Separators separators;
    if (!(properties->getPropertyValue("TableColumnSeparators") >>= separators)
        || static_cast<std::size_t>(separators.getLength()) + 1 != wanted.size())
        return;
    const double sum = properties->getPropertyValue("TableColumnRelativeSum").get<sal_Int16>();
    // Each column within a hundredth of its share already: the table would be laid out again for nothing.
    const auto arrived = shares(widthsBetween(separators, sum));
    // arrived and wanted have the same length here, since both count separators plus one. The
    // tolerance is relative: a wanted share of 0.25 accepts 0.2475 to 0.2525.
    if (std::equal(arrived.begin(), arrived.end(), wanted.begin(),
                   [](double has, double wants) { return std::abs(has - wants) <= wants / 100; }))
        return;
    // Each separator is placed at the running total of shares times the sum, rounded once, so
    // rounding errors do not add up. Example: shares 0.2, 0.3 and 0.5 with a sum of 10000 put
    // separators at 2000 and 5000.
    double reached = 0;
    for (sal_Int32 i = 0; i < separators.getLength(); ++i) {
        reached += wanted[static_cast<std::size_t>(i)];
        separators.getArray()[i].Position = static_cast<sal_Int16>(std::lround(reached * sum));
    }
    // Without an undo step, which would copy the whole table first.
    const auto undo = queried<css::document::XUndoManagerSupplier>(writer, "no text document could be created.")->getUndoManager();
    undo->lock();
    // The lock is released on both paths: a failing set unlocks and rethrows, so the undo manager
    // never stays locked.
    try {
        properties->setPropertyValue("TableColumnSeparators", css::uno::Any(separators));
    } catch (...) {
        undo->unlock();
        throw;
    }
    undo->unlock();
}

} // namespace tablornis
