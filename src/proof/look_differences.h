#pragma once

#include "proof/cell_looks.h"
#include "proof/table_looks.h"

#include <QStringList>

namespace tablornis {

// A run of a sheet's text of several looks: its length (a paragraph's end
// counts as one character) and its characters' look.
struct ShownRun {
    qint32 length = 0; // the last run takes the rest
    CellLook characters;
};

// What of `shown` the document's cell `arrived` differs in, in plain words
// ("font size 7 pt, not 8 pt"), or empty when it shows it: each part of its
// text in the fonts of the scripts it holds, against the sheet's `runs` where
// its text has several looks. A cell without text shows only its ground,
// its borders and its vertical alignment.
QStringList lookDifferences(const CellLook &shown, const DocumentCell &arrived, const std::vector<ShownRun> &runs = {});

} // namespace tablornis
