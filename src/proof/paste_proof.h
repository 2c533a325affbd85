#pragma once

#include "proof/shown_texts.h"

#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>

#include <vector>

namespace tablornis {

// Whether a text document holds what was copied from a sheet, block by
// block: its rows and columns, and every shown cell's text exactly, white
// space included. Both sides are read in bulk. A shortfall is thrown as a
// Failure that names the rows; the document stays as it is.
class PasteProof {
public:
    // `workbook` holds `sheet`; `blocks` were pasted in this order.
    PasteProof(css::uno::Reference<css::uno::XInterface> workbook, css::uno::Reference<css::sheet::XSpreadsheet> sheet,
               css::uno::Reference<css::lang::XComponent> writer, const std::vector<SheetBlock> &blocks);

    // Tables, the blocks of each band joined into tables of up to `joinedCells` cells.
    void proveTables(qint64 joinedCells) const;
    // One picture for each block, named `pictures`.
    void provePictures(const css::uno::Reference<css::uno::XComponentContext> &context,
                       const std::vector<rtl::OUString> &pictures) const;

private:
    ShownBlock shown(std::size_t block) const; // with its texts

    css::uno::Reference<css::uno::XInterface> m_workbook;
    css::uno::Reference<css::sheet::XSpreadsheet> m_sheet;
    css::uno::Reference<css::lang::XComponent> m_writer;
    const std::vector<SheetBlock> &m_blocks;
};

// One line that the document should hold, and the sheet's row it comes from.
struct ShownLine {
    QString text;
    qint32 row = 0;
};

// The lines of a block's shown texts, as a text table holds them: row by
// row, each cell's text broken at its line breaks; empty lines left out.
void appendShownLines(const ShownBlock &block, std::vector<ShownLine> &lines);

// The rows of the sheet (counted from 1), in order, whose lines the document
// does not hold as `expected` has them. A line too many or too few costs the
// row where it happens, not every row after it.
std::vector<qint64> differingRows(const std::vector<ShownLine> &expected, const QStringList &arrived);

} // namespace tablornis
