/*
 * Walks the office's HTML of a block's copied cells and pairs each "<td" in order with a shown
 * sheet cell, recording where its tag starts, where its '>' is and where its "</td>" is. endOfTag
 * finds that '>' while skipping quoted attribute values. Each "<tr" after the first moves to the
 * next shown row, and columns covered by a merged area are passed over.
 */
#include "proof/copied_cells.h"

namespace tablornis {

qsizetype endOfTag(const QByteArray &html, qsizetype from)
{
    // Holds the open quote character inside a quoted value and 0 outside it, so a '>' within
    // quotes does not end the tag.
    char quote = 0;
    for (qsizetype i = from; i < html.size(); ++i) {
        if (quote) {
            quote = html[i] == quote ? 0 : quote;
        } else if (html[i] == '"' || html[i] == '\'') {
            quote = html[i];
        } else if (html[i] == '>') {
            return i;
        }
    }
    return -1;
}

std::vector<CopiedCell> copiedCells(const QByteArray &html, const ShownBlock &shown)
{
    static const QByteArray rowStart = QByteArrayLiteral("<tr"), cellStart = QByteArrayLiteral("<td"),
                            cellEnd = QByteArrayLiteral("</td>");
    std::vector<CopiedCell> cells;
    qsizetype at = 0;
    std::size_t row = 0;    // the shown row of the next <tr>
    std::size_t column = 0; // the shown column to look at for the next cell
    bool inRow = false;
    qsizetype nextRow = html.indexOf(rowStart);
    for (;;) {
        // A "<tr" is searched for again only once the walk has passed it, so each one is counted
        // once.
        if (nextRow >= 0 && nextRow < at)
            nextRow = html.indexOf(rowStart, at);
        const qsizetype nextCell = html.indexOf(cellStart, at);
        if (nextCell < 0)
            break;
        if (nextRow >= 0 && nextRow < nextCell) {
            // The first "<tr" stays on shown row 0. In "<tr><td>a</td><tr><td>b</td>", a is in row
            // 0 and b in row 1.
            row += inRow ? 1 : 0;
            inRow = true;
            column = 0;
            at = nextRow + rowStart.size();
            continue;
        }
        const qsizetype open = endOfTag(html, nextCell);
        const qsizetype close = open < 0 ? -1 : html.indexOf(cellEnd, open);
        // Stops at a tag or cell that never ends, or at more HTML rows than shown rows.
        if (close < 0 || row >= shown.rows.size())
            break;
        const qint32 sheetRow = shown.rows[row];
        while (column < shown.columns.size() && shown.covered(sheetRow, shown.columns[column]))
            ++column;
        if (column >= shown.columns.size())
            break;
        cells.push_back({sheetRow, shown.columns[column++], nextCell, open, close});
        // The search resumes after the content, so tags inside it are not taken for cells.
        at = close;
    }
    return cells;
}

} // namespace tablornis
