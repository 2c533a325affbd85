#pragma once

#include <QtGlobal>

#include <functional>
#include <vector>

namespace tablornis {

// The office's clipboard formats that the paste modes choose.
constexpr int htmlFormat = 51;
constexpr int rtfFormat = 10;
constexpr int metafileFormat = 3; // a vector picture: sharp at any zoom

// A rectangle of a sheet's used area, copied and pasted on its own;
// zero-based and inclusive, as the office addresses cells.
struct SheetBlock {
    qint32 firstRow = 0;
    qint32 lastRow = 0;
    qint32 firstColumn = 0;
    qint32 lastColumn = 0;
    bool operator==(const SheetBlock &) const = default;
};

// How much the office carries well in one paste, by mode. Measured on
// LibreOffice 7.4: HTML is quick up to some 20,000 cells and stops near
// 64,000; RTF costs about 5 ms a row up to 5,000 cells and grows much faster
// beyond; a picture is scaled down to the page, so a block of rows is as tall
// as a page at a readable scale. (How many columns a band takes is the
// document format's.)
struct PasteLimits {
    qint64 tableCells = 20000; // "Keep Cell Format"
    qint64 plainCells = 2500;  // "Remove Cell Format"
    qint32 pictureRows = 0;    // "Paste As Picture": 0 = as many as fit a page
    // The office's joining of two tables costs more than the tables are long,
    // and more again the more document stands above them, and a document that
    // is held from its layout takes no join: joined tables grow to this size,
    // which leaves the blocks of "Remove Cell Format" unjoined (100,000 cells:
    // 34 s of the office held, 44 s joined to 5,000 cells and laid out block
    // by block). The next block starts a table of its own, directly below.
    qint64 joinedCells = 2500;
    // The office stores a bitmap copy of each picture beside it, drawn at 96
    // dots an inch, and holds every one of them until the document closes
    // (1,000,000 cells: 8.8 GB). Pictures of a sheet larger than this many
    // such dots (some 100,000 cells of the default size, 0.6 GB of copies)
    // are stored without them, as the office's metafiles alone.
    qint64 previewPixels = 150000000;
    // The largest sheet converted: a bound on the time and the office memory
    // that one sheet takes (1,000,000 cells: 1.5 to 5 minutes of the office
    // and 1.2 to 3.6 GB of its memory, by mode).
    qint64 sheetCells = 2000000;
};

// The end row (or column) of the merged areas that reach across the given
// last row (or column) of a block, or that row itself when none does.
using MergedEnd = std::function<qint32(const SheetBlock &block)>;

// Cuts the area A1 to (endColumn, endRow) into bands of at most `columns`
// columns and each band into blocks of at most `rowsFor(band)` rows, in
// reading order (band by band, top to bottom). A cut never splits a merged
// area: it moves to the merged area's end.
std::vector<SheetBlock> planBlocks(qint32 endRow, qint32 endColumn, qint32 columns,
                                   const std::function<qint32(const SheetBlock &band)> &rowsFor,
                                   const MergedEnd &rowsEnd, const MergedEnd &columnsEnd);

// For each block, the table it belongs to once the blocks of a band are
// joined into tables of at most `joinedCells` cells (at least one block
// each); every band starts a table of its own.
std::vector<std::size_t> joinedTables(const std::vector<SheetBlock> &blocks, qint64 joinedCells);

} // namespace tablornis
