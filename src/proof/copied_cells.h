#pragma once

#include "proof/shown_texts.h"

#include <QByteArray>

#include <vector>

namespace tablornis {

// A cell of the HTML that the office writes for a block's copied cells:
// the sheet's cell it stands for, where its opening tag starts and ends
// (its '>'), and where its content ends (its "</td>").
struct CopiedCell {
    qint32 row = 0, column = 0;
    qsizetype start = 0, open = 0, close = 0;
};

// The cells of the HTML of `shown`'s block, in their order: the shown rows,
// and in each the shown columns that no merged area covers. Stops where
// the HTML cannot be followed.
std::vector<CopiedCell> copiedCells(const QByteArray &html, const ShownBlock &shown);

// The end of a tag that starts at `from`: its '>' outside quoted values; -1 when it does not end.
qsizetype endOfTag(const QByteArray &html, qsizetype from);

} // namespace tablornis
