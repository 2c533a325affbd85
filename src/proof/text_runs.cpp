/*
 * Reads a sheet cell's text as runs of equal character properties by walking its paragraphs and
 * their portions. Separately, finds with one range query which cells of a block carry formatted
 * text.
 */
#include "proof/text_runs.h"

#include "office/office_ref.h"

#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/text/XTextRange.hpp>

namespace tablornis {

using css::uno::Reference;

// Fetches the asked-for properties of each portion in one call. A portion whose values equal the
// last run's extends that run, even across paragraphs. For example, paragraphs "ab" and "c" in one
// look give a single run of 2 + 1 + 1 = 4.
std::vector<CharacterRun> runsOf(const Reference<css::uno::XInterface> &cell, const css::uno::Sequence<rtl::OUString> &names)
{
    std::vector<CharacterRun> runs;
    const auto paragraphs = queried<css::container::XEnumerationAccess>(cell, "there is no cell.")->createEnumeration();
    while (paragraphs->hasMoreElements()) {
        // Each paragraph after the first adds one character for the paragraph end before it.
        // Nothing is added while no run exists yet.
        if (!runs.empty())
            ++runs.back().length;
        const Reference<css::container::XEnumerationAccess> paragraph(paragraphs->nextElement(), css::uno::UNO_QUERY);
        // A paragraph that cannot be enumerated adds no run, though its paragraph end was already
        // counted.
        if (!paragraph.is())
            continue;
        const auto portions = paragraph->createEnumeration();
        while (portions->hasMoreElements()) {
            const auto portion = queried<css::text::XTextRange>(portions->nextElement(), "there is no cell.");
            const auto values = queried<css::beans::XMultiPropertySet>(portion, "there is no cell.")->getPropertyValues(names);
            const sal_Int32 length = portion->getString().getLength();
            if (!runs.empty() && runs.back().values == values)
                runs.back().length += length;
            else
                runs.push_back({length, values});
        }
    }
    return runs;
}

// The positions are sheet rows and columns, not offsets within the block. Each range the query
// gives is expanded cell by cell, row by row.
std::vector<std::pair<qint32, qint32>> formattedCells(const Reference<css::sheet::XSpreadsheet> &sheet, const SheetBlock &block)
{
    const auto range = sheet->getCellRangeByPosition(block.firstColumn, block.firstRow, block.lastColumn, block.lastRow);
    const auto found = queried<css::sheet::XCellRangesQuery>(range, "there is no cell range.")
                           ->queryContentCells(css::sheet::CellFlags::FORMATTED);
    std::vector<std::pair<qint32, qint32>> cells;
    for (const auto &part : found->getRangeAddresses())
        for (qint32 row = part.StartRow; row <= part.EndRow; ++row)
            for (qint32 column = part.StartColumn; column <= part.EndColumn; ++column)
                cells.emplace_back(row, column);
    return cells;
}

} // namespace tablornis
