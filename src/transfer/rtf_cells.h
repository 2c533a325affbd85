#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>

namespace tablornis {

// The RTF that the office writes for copied cells carries what the sheet
// does not show: hidden rows (of height 0), hidden columns (of width 0) and
// the texts of cells that a merged area covers below its first row; and it
// leaves out a tab before a line break. This is the RTF without them and
// with those tabs; `covered` tells, by the shown row (counted among the rows
// the RTF keeps) and the column of the copy, the cells to empty, and `text`
// what a cell shows.
using CellQuery = std::function<bool(std::size_t row, std::size_t column)>;
using CellText = std::function<QString(std::size_t row, std::size_t column)>;
QByteArray rtfAsShown(const QByteArray &rtf, const CellQuery &covered, const CellText &text);

} // namespace tablornis
