#pragma once

#include "proof/cell_looks.h"
#include "proof/shown_texts.h"
#include "proof/text_runs.h"

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/uno/Sequence.hxx>

#include <vector>

namespace tablornis {

// The characters of pasted cells that the text document's HTML import
// cannot give the sheet's look, and the look they are given after the paste.
//
// The import sets a font, size, weight and slant only on the characters of
// the script the copy names them for: the office writes a cell's one font
// (its Asian font for "Total 合計", whose Latin letters then stand in it),
// and signs and marked spaces that open a text (" 6.3", "€5") get none. Nor
// does the office's copy carry the parts of a text of several looks within
// one cell. Such cells get, after the paste, the sheet's font, size, weight
// and slant for each script on each character, a text of several looks
// part by part; cells of plain Latin texts, nearly all, cost nothing.

// Cells of the pasted table to be given their characters' looks: a
// rectangle of cells of one look, or one cell of several runs.
struct CellCharacters {
    qint32 row = 0, column = 0; // of the table, its first cell
    qint32 lastRow = 0, lastColumn = 0;
    std::vector<CharacterRun> runs;
};

// The properties that a run sets, in a sheet's cells and a text document's alike.
const css::uno::Sequence<rtl::OUString> &characterLookNames();

// The cells of `shown` (read with its texts) whose characters the import
// will not give their look, with the look the sheet shows; `looks` are the
// block's groups of equal format.
std::vector<CellCharacters> cellCharacters(const css::uno::Reference<css::sheet::XSpreadsheet> &sheet,
                                           const ShownBlock &shown, const BlockLooks &looks);

// Gives the cells of the document's last table, just pasted, their characters' looks.
void setCellCharacters(const css::uno::Reference<css::lang::XComponent> &writer, const std::vector<CellCharacters> &cells);

} // namespace tablornis
