#pragma once

#include "transfer/cell_looks.h"

#include <QByteArray>

namespace tablornis {

// The HTML that the office writes for copied cells, made to carry each
// cell's look as the sheet shows it.
//
// The office writes the sheet's default font only in a rule of the head,
// which the paste does not apply, names a cell's font only where it differs
// from that default, gives sizes as HTML's seven steps (8 pt arrives as
// 7 pt) and no vertical alignment for the sheet's default, the bottom, where
// HTML's default is the middle. The text document's import honours CSS on a
// cell: each cell gets its font, its exact size and its vertical alignment
// there, and the steps go.

// `html` as the office wrote it for `shown`, the cells of `looks.block`.
QByteArray htmlWithLooks(const QByteArray &html, const ShownBlock &shown, const BlockLooks &looks);

} // namespace tablornis
