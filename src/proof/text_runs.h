#pragma once

#include "proof/sheet_blocks.h"

#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/uno/Sequence.hxx>

#include <vector>

namespace tablornis {

// A run of characters of one look in a sheet's cell: the values of the
// character properties asked for.
struct CharacterRun {
    sal_Int32 length = 0; // the last run of a cell takes the rest
    css::uno::Sequence<css::uno::Any> values;
};

// The runs of a sheet's cell, adjacent portions of equal look joined; a
// paragraph's end counts as a character of the run before it.
std::vector<CharacterRun> runsOf(const css::uno::Reference<css::uno::XInterface> &cell,
                                 const css::uno::Sequence<rtl::OUString> &names);

// The cells of the block that may hold a text of several looks, as (row,
// column) of the sheet, found in one call.
std::vector<std::pair<qint32, qint32>> formattedCells(const css::uno::Reference<css::sheet::XSpreadsheet> &sheet,
                                                      const SheetBlock &block);

} // namespace tablornis
