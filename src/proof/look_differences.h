#pragma once

#include "proof/cell_looks.h"
#include "proof/table_looks.h"

#include <QStringList>

namespace tablornis {

// What of `shown` the document's cell `arrived` differs in, in plain words
// ("font size 7 pt, not 8 pt"), or empty when it shows it: each part of its
// text in the fonts of the scripts it holds. A cell without text shows only
// its ground, its borders and its vertical alignment.
QStringList lookDifferences(const CellLook &shown, const DocumentCell &arrived);

} // namespace tablornis
