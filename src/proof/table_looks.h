#pragma once

#include "proof/cell_looks.h"

#include <com/sun/star/text/XTextTable.hpp>

#include <vector>

namespace tablornis {

// A part of a cell's text in one look of its characters.
struct TextPart {
    QString text;
    CellLook characters; // the fonts, lines and colour of the part
    qint32 horizontal = 0; // of its paragraph: ParagraphAdjust
};

// What a cell of a text table shows of a look: its own ground, borders and
// vertical alignment, and its text part by part (none when it holds no
// text), read from the cell and its text in a few calls.
struct DocumentCell {
    CellLook cell;
    std::vector<TextPart> parts;
};

DocumentCell documentCell(const css::uno::Reference<css::text::XTextTable> &table, qint32 column, qint32 row);

} // namespace tablornis
