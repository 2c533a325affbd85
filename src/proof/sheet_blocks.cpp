/*
 * Cuts a sheet's area into blocks and numbers the tables they join into: planBlocks splits columns
 * into bands and each band's rows into blocks, moving each cut outward to a merged area's end.
 */
#include "proof/sheet_blocks.h"

#include <algorithm>

namespace tablornis {

std::vector<SheetBlock> planBlocks(qint32 endRow, qint32 endColumn, qint32 columns,
                                   const std::function<qint32(const SheetBlock &band)> &rowsFor,
                                   const MergedEnd &rowsEnd, const MergedEnd &columnsEnd)
{
    std::vector<SheetBlock> blocks;
    for (qint32 firstColumn = 0; firstColumn <= endColumn;) {
        // max(columns, 1) keeps a band at least one column wide; with endColumn 9 and columns 4,
        // the bands are 0–3, 4–7 and 8–9 unless merged areas push a cut right.
        SheetBlock band{0, endRow, firstColumn, std::min(endColumn, firstColumn + std::max(columns, 1) - 1)};
        if (band.lastColumn < endColumn)
            band.lastColumn = std::clamp(columnsEnd(band), band.lastColumn, endColumn);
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

std::vector<std::size_t> joinedTables(const std::vector<SheetBlock> &blocks, qint64 joinedCells)
{
    std::vector<std::size_t> tables;
    qint64 cells = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const SheetBlock &block = blocks[i];
        const qint64 blockCells =
            qint64(block.lastRow - block.firstRow + 1) * (block.lastColumn - block.firstColumn + 1);
        const bool newBand = i == 0 || block.firstColumn != blocks[i - 1].firstColumn;
        // A block larger than joinedCells still opens its own table. With joinedCells 2500 and
        // blocks of 1000 cells in one band, the tables are 0, 0, 1, 1, 2.
        if (newBand || cells + blockCells > joinedCells) {
            tables.push_back(i == 0 ? 0 : tables.back() + 1);
            cells = 0;
        } else {
            tables.push_back(tables.back());
        }
        cells += blockCells;
    }
    return tables;
}

} // namespace tablornis
