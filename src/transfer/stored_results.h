#pragma once

#include <com/sun/star/sheet/XSpreadsheet.hpp>

#include <com/sun/star/table/CellAddress.hpp>

#include "transfer/stored_values.h"

#include <QtGlobal>

#include <vector>

namespace tablornis {

// Whether the cells from A1 to the given end hold a formula.
bool holdsFormulas(const css::uno::Reference<css::sheet::XSpreadsheet> &sheet, qint32 endRow, qint32 endColumn);

// The formula cells from A1 to the given end of `sheet` (in `workbook`) whose
// result is a truth value that the sheet shows as a number: the office keeps
// an .xlsx's truth values as 1 and 0 in the General format, where the file's
// program showed TRUE and FALSE (and the office's chart data show them so).
std::vector<css::table::CellAddress> truthValuesShownAsNumbers(const css::uno::Reference<css::uno::XInterface> &workbook,
                                                                const css::uno::Reference<css::sheet::XSpreadsheet> &sheet,
                                                                qint32 endRow, qint32 endColumn);

// Those of the `stored` results of the formulas from A1 to the given end of
// `sheet` that the sheet does not show: the office works some formulas out
// as it opens a file whatever it is told (volatile ones such as NOW() and
// RAND()), and keeps no text, truth value or error that an .xlsx stored.
std::vector<StoredValue> resultsWorkedOutAgain(const css::uno::Reference<css::sheet::XSpreadsheet> &sheet, qint32 endRow,
                                               qint32 endColumn, const std::vector<StoredValue> &stored);

// Gives each formula of `copy`, a sheet imported from `original` into
// `copyWorkbook`, which works nothing out, the result that `original` shows for it,
// as a plain value: a copy of such a sheet is never worked out again (the
// office works out a picture's cells anew, in a workbook of their own).
// The `truthValues` show as TRUE and FALSE, and the `workedOut` cells their
// stored results.
void keepResultsOnly(const css::uno::Reference<css::sheet::XSpreadsheet> &original,
                     const css::uno::Reference<css::uno::XInterface> &copyWorkbook,
                     const css::uno::Reference<css::sheet::XSpreadsheet> &copy, qint32 endRow, qint32 endColumn,
                     const std::vector<css::table::CellAddress> &truthValues, const std::vector<StoredValue> &workedOut);

} // namespace tablornis
