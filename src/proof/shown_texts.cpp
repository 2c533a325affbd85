/*
 * Reads what a block of a sheet shows: its visible rows and columns, the merged areas that start
 * in it, and, when asked, each visible cell's displayed text and whether it holds a number.
 * shownBlock takes the visible rows and columns from the office's visible-cells query and the
 * merged areas from the cell format groups. When texts are wanted, it reads them through a chart
 * data sequence in one call and reorders them row by row. covered and ownsCells answer the
 * merged-area questions the proofs use to skip cells and rows, and documentLines splits a text
 * document's whole text into lines.
 */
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
    // A range with no merged cells never reads its format groups.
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
        // Only the group's first cell is asked; a group whose first cell is not merged starts no
        // merged area and is skipped.
        const CellRangeAddress &first = addresses[0];
        const auto origin = rangeOf(sheet, first.StartColumn, first.StartRow, first.StartColumn, first.StartRow);
        if (!queried<css::util::XMergeable>(origin, "there is no cell range.")->getIsMerged())
            continue;
        const auto cursor = sheet->createCursorByRange(queried<css::sheet::XSheetCellRange>(origin, "there is no cell range."));
        cursor->collapseToMergedArea();
        const auto area = queried<css::sheet::XCellRangeAddressable>(cursor, "there is no cursor.")->getRangeAddress();
        // Width and height count the cells beyond the origin: an area two columns wide and three
        // rows tall gives 1 and 2. Each cell of the group gets an area of that size starting at
        // itself, which may reach past the range.
        const qint32 width = area.EndColumn - area.StartColumn;
        const qint32 height = area.EndRow - area.StartRow;
        for (const CellRangeAddress &part : addresses)
            for (qint32 row = part.StartRow; row <= part.EndRow; ++row)
                for (qint32 column = part.StartColumn; column <= part.EndColumn; ++column)
                    areas.push_back({area.Sheet, column, row, column + width, row + height});
    }
    return areas;
}

} // namespace

bool ShownBlock::covered(qint32 row, qint32 column) const
{
    // An area's first cell is not covered; only the area's other cells are.
    return std::any_of(merged.begin(), merged.end(), [&](const CellRangeAddress &area) {
        return area.StartRow <= row && row <= area.EndRow && area.StartColumn <= column && column <= area.EndColumn
            && (row != area.StartRow || column != area.StartColumn);
    });
}

bool ShownBlock::ownsCells(qint32 row) const
{
    // A row owns cells if at least one shown column is not under a merged area that starts in an
    // earlier row; with only column A shown and A1:A2 merged, row index 1 owns none.
    return std::any_of(columns.begin(), columns.end(), [&](qint32 column) {
        return std::none_of(merged.begin(), merged.end(), [&](const CellRangeAddress &area) {
            return area.StartRow < row && row <= area.EndRow && area.StartColumn <= column && column <= area.EndColumn;
        });
    });
}

ShownBlock shownBlock(const Reference<css::uno::XInterface> &workbook, const Reference<css::sheet::XSpreadsheet> &sheet,
                      const SheetBlock &block, bool texts)
{
    const auto range = rangeOf(sheet, block.firstColumn, block.firstRow, block.lastColumn, block.lastRow);
    const auto visible = queried<css::sheet::XCellRangesQuery>(range, "there is no cell range.")->queryVisibleCells();
    std::vector<std::pair<qint32, qint32>> rows, columns;
    // Each visible address adds its row span and its column span; covering unites them, so a
    // hidden row between two visible spans is left out.
    for (const auto &address : visible->getRangeAddresses()) {
        rows.emplace_back(address.StartRow, address.EndRow);
        columns.emplace_back(address.StartColumn, address.EndColumn);
    }
    ShownBlock shown{covering(rows), covering(columns), mergedAreas(sheet, range), {}, {}};
    // Without texts, or with nothing visible, texts and numbers stay empty.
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
    // The sequence must hold exactly one entry per visible row and column, or the texts could not
    // be placed.
    if (static_cast<std::size_t>(columnWise.getLength()) != height * width)
        throw Failure(QStringLiteral("the sheet's texts cannot be read."));
    const auto values =
        queried<css::chart2::data::XNumericalDataSequence>(sequence, "the sheet's texts cannot be read.")->getNumericalData();
    shown.texts.resize(height * width);
    shown.numbers.resize(height * width);
    // The sequence is column-major and texts is row-major: with 2 rows and 3 columns, the cell at
    // row 0, column 1 is entry 2 of the sequence and entry 1 of texts. Covered cells keep the
    // empty text and false that resize gave them.
    for (std::size_t column = 0; column < width; ++column)
        for (std::size_t row = 0; row < height; ++row)
            if (!shown.covered(shown.rows[row], shown.columns[column])) {
                const auto at = static_cast<sal_Int32>(column * height + row);
                shown.texts[row * width + column] = toQString(columnWise[at]);
                // A cell counts as a number only when the numerical data reaches its index and
                // holds no NaN there.
                shown.numbers[row * width + column] = at < values.getLength() && !std::isnan(values[at]);
            }
    return shown;
}

QStringList documentLines(const Reference<css::lang::XComponent> &writer)
{
    // The whole text in one call: paragraphs and line breaks alike end a line.
    const QString text =
        toQString(textOf(writer)->getString());
    // Empty lines are dropped, just as the expected shown lines leave them out.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace tablornis
