#pragma once

#include <com/sun/star/text/XTextTable.hpp>

#include <QString>

#include <vector>

namespace tablornis {

// A text table's cells' texts, row by row; a row that merged cells make
// shorter holds fewer, and a cell that a merged cell above covers is none.
// Read in bulk: the cells' names in one call, then each run of rows of equal
// length without such gaps in one more; the other rows, a cell holding a
// number as a value and a table the office cannot give in ranges, cell by cell.
std::vector<std::vector<QString>> tableTexts(const css::uno::Reference<css::text::XTextTable> &table);

// The name the office gives a text table's cell ("A1", "Z3", "a3", "AA3"):
// its column in letters A to Z and a to z, then its row counted from 1.
QString tableCellName(qint32 column, qint32 row);

} // namespace tablornis
