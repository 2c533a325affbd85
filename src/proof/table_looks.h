#pragma once

#include "proof/cell_looks.h"

#include <com/sun/star/text/XTextTable.hpp>

namespace tablornis {

// What a cell of a text table shows of a look (the fields that a text
// document can show: not whether a text is wrapped), read from the cell and
// its text in a few calls; `empty` tells whether it holds no text.
CellLook documentLook(const css::uno::Reference<css::text::XTextTable> &table, qint32 column, qint32 row, bool &empty);

} // namespace tablornis
