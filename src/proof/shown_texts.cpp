#include "proof/shown_texts.h"

#include "office/document_calls.h"
#include "office/office_ref.h"
#include "office/uno_runtime.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/chart2/data/XDataProvider.hpp>
#include <com/sun/star/chart2/data/XNumericalDataSequence.hpp>
#include <com/sun/star/chart2/data/XTextualDataSequence.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XUniqueCellFormatRangesSupplier.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/XMergeable.hpp>

#include <algorithm>
#include <cmath>

namespace tablornis {

using css::table::CellRangeAddress;
using css::uno::Reference;

namespace {

// The positions that the intervals cover, in order.
std::vector<qint32> covering(std::vector<std::pair<qint32, qint32>> intervals)
{
    std::sort(intervals.begin(), intervals.end());
    std::vector<qint32> positions;
    for (const auto &[first, last] : intervals)
        for (qint32 at = std::max(first, positions.empty() ? first : positions.back() + 1); at <= last; ++at)
            positions.push_back(at);
    return positions;
}

Reference<css::table::XCellRange> rangeOf(const Reference<css::sheet::XSpreadsheet> &sheet, qint32 firstColumn,
                                          qint32 firstRow, qint32 lastColumn, qint32 lastRow)
{
    return sheet->getCellRangeByPosition(firstColumn, firstRow, lastColumn, lastRow);
}

// The merged areas whose first cell lies in the range. The office groups a
// range's cells by their whole format, which includes a merged area's size:
// every cell of a group that starts a merged area starts one of that size.
std::vector<CellRangeAddress> mergedAreas(const Reference<css::sheet::XSpreadsheet> &sheet,
                                          const Reference<css::table::XCellRange> &range)
{
    if (!queried<css::util::XMergeable>(range, "there is no cell range.")->getIsMerged())
        return {};
    const auto groups = queried<css::sheet::XUniqueCellFormatRangesSupplier>(range, "there is no cell range.")
                            ->getUniqueCellFormatRanges();
    std::vector<CellRangeAddress> areas;
    for (sal_Int32 i = 0; i < groups->getCount(); ++i) {
        const auto addresses =
            queried<css::sheet::XSheetCellRanges>(groups->getByIndex(i), "there is no cell range.")->getRangeAddresses();
        if (addresses.getLength() == 0)
            continue;
        const CellRangeAddress &first = addresses[0];
        const auto origin = rangeOf(sheet, first.StartColumn, first.StartRow, first.StartColumn, first.StartRow);
        if (!queried<css::util::XMergeable>(origin, "there is no cell range.")->getIsMerged())
            continue;
        const auto cursor = sheet->createCursorByRange(queried<css::sheet::XSheetCellRange>(origin, "there is no cell range."));
        cursor->collapseToMergedArea();
        const auto area = queried<css::sheet::XCellRangeAddressable>(cursor, "there is no cursor.")->getRangeAddress();
        const qint32 width = area.EndColumn - area.StartColumn;
        const qint32 height = area.EndRow - area.StartRow;
        for (const CellRangeAddress &part : addresses)
            for (qint32 row = part.StartRow; row <= part.EndRow; ++row)
                for (qint32 column = part.StartColumn; column <= part.EndColumn; ++column)
                    areas.push_back({area.Sheet, column, row, column + width, row + height});
    }
    return areas;
}

QString cellString(const Reference<css::sheet::XSpreadsheet> &sheet, qint32 column, qint32 row)
{
    return toQString(queried<css::text::XText>(sheet->getCellByPosition(column, row), "there is no cell.")->getString());
}

} // namespace

bool ShownBlock::covered(qint32 row, qint32 column) const
{
    return std::any_of(merged.begin(), merged.end(), [&](const CellRangeAddress &area) {
        return area.StartRow <= row && row <= area.EndRow && area.StartColumn <= column && column <= area.EndColumn
            && (row != area.StartRow || column != area.StartColumn);
    });
}

bool ShownBlock::ownsCells(qint32 row) const
{
    return std::any_of(columns.begin(), columns.end(), [&](qint32 column) {
        return std::none_of(merged.begin(), merged.end(), [&](const CellRangeAddress &area) {
            return area.StartRow < row && row <= area.EndRow && area.StartColumn <= column && column <= area.EndColumn;
        });
    });
}

std::vector<QString> ShownBlock::rowCells(std::size_t row, bool rtfLayout) const
{
    const qint32 sheetRow = rows[row];
    std::vector<QString> cells;
    for (std::size_t column = 0; column < columns.size(); ++column) {
        const qint32 sheetColumn = columns[column];
        const bool empty = rtfLayout && std::any_of(merged.begin(), merged.end(), [&](const CellRangeAddress &area) {
            const auto shown = std::lower_bound(columns.begin(), columns.end(), area.StartColumn);
            const bool startShown = shown != columns.end() && *shown == sheetColumn;
            return area.StartRow <= sheetRow && sheetRow <= area.EndRow && startShown
                && (sheetRow > area.StartRow || sheetColumn > area.StartColumn);
        });
        if (empty || !covered(sheetRow, sheetColumn))
            cells.push_back(text(row, column));
    }
    return cells;
}

ShownBlock shownBlock(const Reference<css::uno::XInterface> &workbook, const Reference<css::sheet::XSpreadsheet> &sheet,
                      const SheetBlock &block, bool texts)
{
    const auto range = rangeOf(sheet, block.firstColumn, block.firstRow, block.lastColumn, block.lastRow);
    const auto visible = queried<css::sheet::XCellRangesQuery>(range, "there is no cell range.")->queryVisibleCells();
    std::vector<std::pair<qint32, qint32>> rows, columns;
    for (const auto &address : visible->getRangeAddresses()) {
        rows.emplace_back(address.StartRow, address.EndRow);
        columns.emplace_back(address.StartColumn, address.EndColumn);
    }
    ShownBlock shown{covering(rows), covering(columns), mergedAreas(sheet, range), {}, {}};
    if (!texts || shown.rows.empty() || shown.columns.empty())
        return shown;
    // The chart data of the office reads a range's texts as the sheet shows
    // them, in one call, column by column; without its hidden rows and columns.
    const auto provider = queried<css::chart2::data::XDataProvider>(
        queried<css::lang::XMultiServiceFactory>(workbook, "the file is not open.")
            ->createInstance("com.sun.star.chart2.data.DataProvider"),
        "the sheet's texts cannot be read.");
    const auto name = queried<css::beans::XPropertySet>(range, "there is no cell range.")->getPropertyValue("AbsoluteName");
    const auto sequence = provider->createDataSequenceByRangeRepresentation(name.get<rtl::OUString>());
    queried<css::beans::XPropertySet>(sequence, "the sheet's texts cannot be read.")
        ->setPropertyValue("IncludeHiddenCells", css::uno::Any(false));
    const auto columnWise =
        queried<css::chart2::data::XTextualDataSequence>(sequence, "the sheet's texts cannot be read.")->getTextualData();
    const std::size_t height = shown.rows.size();
    const std::size_t width = shown.columns.size();
    // Chart data of another count than the block's cells (told once of a
    // real sheet, not seen here) are no reading: then every cell is read alone.
    const bool whole = static_cast<std::size_t>(columnWise.getLength()) == height * width;
    const auto values = whole
        ? queried<css::chart2::data::XNumericalDataSequence>(sequence, "the sheet's texts cannot be read.")->getNumericalData()
        : css::uno::Sequence<double>();
    shown.texts.resize(height * width);
    shown.numbers.resize(height * width);
    for (std::size_t column = 0; column < width; ++column)
        for (std::size_t row = 0; row < height; ++row)
            if (!shown.covered(shown.rows[row], shown.columns[column])) {
                const auto at = static_cast<sal_Int32>(column * height + row);
                const bool number = whole && at < values.getLength() && !std::isnan(values[at]);
                QString &text = shown.texts[row * width + column];
                text = whole ? toQString(columnWise[at]) : QString();
                shown.numbers[row * width + column] = number;
                // Here a text of several lines lacks its tabs: such cells, and
                // every cell when the count is off, are read one by one.
                if (!whole || text.contains(QLatin1Char('\n')))
                    text = cellString(sheet, shown.columns[column], shown.rows[row]);
            }
    return shown;
}

} // namespace tablornis
