/*
 * Cuts the cell grid from row 0, column 0 to endRow, endColumn into blocks, band of columns by
 * band of columns and, inside each band, run of rows by run of rows, so each cell falls in exactly
 * one block; with a negative end no block is made.
 */
#include "convert/sheet_blocks.h"

#include <algorithm>

namespace tablornis {

std::vector<SheetBlock> planBlocks(qint32 endRow, qint32 endColumn, qint32 columns,
                                   const std::function<qint32(const SheetBlock &band)> &rowsFor,
                                   const MergedEnd &rowsEnd, const MergedEnd &columnsEnd)
{
    std::vector<SheetBlock> blocks;
    for (qint32 firstColumn = 0; firstColumn <= endColumn;) {
        // A width below 1 is taken as 1: with endColumn 9 and columns 4 the bands start as 0-3,
        // 4-7 and 8-9, and columnsEnd may only widen one, up to endColumn.
        SheetBlock band{0, endRow, firstColumn, std::min(endColumn, firstColumn + std::max(columns, 1) - 1)};
        if (band.lastColumn < endColumn)
            band.lastColumn = std::clamp(columnsEnd(band), band.lastColumn, endColumn);
        // The row height is asked once per band, after its width is final.
        const qint32 rows = std::max(rowsFor(band), 1);
        for (qint32 firstRow = 0; firstRow <= endRow;) {
            SheetBlock block{firstRow, std::min(endRow, firstRow + rows - 1), band.firstColumn, band.lastColumn};
            if (block.lastRow < endRow)
                block.lastRow = std::clamp(rowsEnd(block), block.lastRow, endRow);
            blocks.push_back(block);
            firstRow = block.lastRow + 1;
        }
        firstColumn = band.lastColumn + 1;
    }
    return blocks;
}

} // namespace tablornis
