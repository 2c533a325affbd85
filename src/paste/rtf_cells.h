#pragma once

#include <QByteArray>

#include <cstddef>
#include <functional>

namespace tablornis {

// The RTF that the office writes for copied cells carries what the sheet
// does not show: hidden rows (of height 0), hidden columns (of width 0) and
// the texts of cells that a merged area covers below its first row. This is
// the RTF without them; `covered` tells, by the shown row (counted among the
// rows the RTF keeps) and the column of the copy, the cells to empty.
QByteArray rtfAsShown(const QByteArray &rtf, const std::function<bool(std::size_t row, std::size_t column)> &covered);

} // namespace tablornis
