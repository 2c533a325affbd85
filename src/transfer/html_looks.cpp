/*
 * Rewrites the HTML of a pasted block so that each cell carries its sheet font, size and vertical
 * alignment. htmlWithLooks walks rows and cells by plain byte search, pairs each td with the
 * current shown row and the next shown column not covered by a merged area, and rewrites the
 * opening tag through lookedTag and the content through withoutSteps. From the first point where
 * the walk cannot pair a cell, the rest of the HTML is copied unchanged.
 */
#include "transfer/html_looks.h"

#include "transfer/html_cells.h"

namespace tablornis {

namespace {

const QByteArray rowStart = QByteArrayLiteral("<tr");
const QByteArray cellStart = QByteArrayLiteral("<td");
const QByteArray cellEnd = QByteArrayLiteral("</td>");
const QByteArray fontStart = QByteArrayLiteral("<font");

// Where the attribute `name` (with its leading space and '=') starts in a
// tag and where its value ends, or (-1, -1).
std::pair<qsizetype, qsizetype> attribute(const QByteArray &tag, const QByteArray &name)
{
    // Only the first occurrence of name in the tag is found.
    const qsizetype start = tag.indexOf(name);
    if (start < 0)
        return {-1, -1};
    qsizetype end = start + name.size();
    // A quoted value runs to the matching quote; an unclosed quote runs to the end of the tag.
    // Example: in <td valign="top">, the span covers the attribute through the closing quote.
    if (end < tag.size() && (tag[end] == '"' || tag[end] == '\'')) {
        end = tag.indexOf(tag[end], end + 1);
        return {start, end < 0 ? tag.size() : end + 1};
    }
    // An unquoted value ends at a space, '>', tab or newline.
    while (end < tag.size() && tag[end] != ' ' && tag[end] != '>' && tag[end] != '\t' && tag[end] != '\n')
        ++end;
    return {start, end};
}

QByteArray without(QByteArray tag, const QByteArray &name)
{
    const auto [start, end] = attribute(tag, name);
    if (start >= 0)
        tag.remove(start, end - start);
    return tag;
}

// A font name as a CSS string within a double-quoted attribute.
QByteArray cssName(const QString &font)
{
    QByteArray name = font.toUtf8();
    // The ampersand is replaced first, so the entities added after it are not escaped again;
    // backslash and single quote are escaped for the single-quoted CSS string, double quote and
    // '<' for the enclosing attribute.
    name.replace('&', "&amp;").replace('\\', "\\\\").replace('\'', "\\'").replace('"', "&quot;").replace('<', "&lt;");
    return '\'' + name + '\'';
}

QByteArray lookedTag(QByteArray tag, const CellLook &look)
{
    static const char *const alignments[] = {"top", "middle", "bottom"};
    tag = without(tag, QByteArrayLiteral(" valign="));
    const QByteArray css = "font-family:" + cssName(look.font) + "; font-size:" + QByteArray::number(look.size, 'g', 6) + "pt";
    // shownVertical(look) - 1 indexes alignments, mapping its values 1, 2 and 3 to top, middle and
    // bottom.
    const QByteArray added = " valign=\"" + QByteArray(alignments[shownVertical(look) - 1]) + '"';
    const auto [start, end] = attribute(tag, QByteArrayLiteral(" style=\""));
    if (start >= 0)
        tag.insert(start + 8, css + "; ");
    // The additions go before "/>" in a self-closed tag, else before the final '>'.
    const qsizetype close = tag.endsWith("/>") ? tag.size() - 2 : tag.size() - 1;
    tag.insert(close, start >= 0 ? added : added + " style=\"" + css + '"');
    return tag;
}

// A cell's content without the size steps of its font tags: the cell's own size holds.
QByteArray withoutSteps(QByteArray body)
{
    // The search resumes after the rewritten tag, so it is not scanned twice; a font tag without
    // an end stops the loop and leaves the rest as it was.
    for (qsizetype at = 0; (at = body.indexOf(fontStart, at)) >= 0;) {
        const qsizetype end = tagEnd(body, at);
        if (end < 0)
            break;
        const QByteArray tag = body.mid(at, end + 1 - at);
        const QByteArray stepless = without(tag, QByteArrayLiteral(" size="));
        body.replace(at, tag.size(), stepless);
        at += stepless.size();
    }
    return body;
}

} // namespace

QByteArray htmlWithLooks(const QByteArray &html, const ShownBlock &shown, const BlockLooks &looks)
{
    QByteArray result;
    result.reserve(html.size() + html.size() / 2);
    qsizetype at = 0;
    std::size_t row = 0;       // the shown row of the next <tr>
    std::size_t column = 0;    // the shown column to look at for the next cell
    bool inRow = false;
    for (;;) {
        const qsizetype nextRow = html.indexOf(rowStart, at);
        const qsizetype nextCell = html.indexOf(cellStart, at);
        if (nextCell < 0)
            break;
        if (nextRow >= 0 && nextRow < nextCell) {
            // Only a <tr> after the first moves to the next shown row, so the first row keeps
            // index zero.
            row += inRow ? 1 : 0;
            inRow = true;
            column = 0;
            result += html.mid(at, nextRow + rowStart.size() - at);
            at = nextRow + rowStart.size();
            continue;
        }
        const qsizetype open = tagEnd(html, nextCell);
        const qsizetype close = open < 0 ? -1 : html.indexOf(cellEnd, open);
        // A cell without its end, or a row past the shown rows, stops the rewriting; the rest is
        // copied by the append after the loop.
        if (close < 0 || row >= shown.rows.size())
            break;
        const qint32 sheetRow = shown.rows[row];
        // Columns a merged area covers have no td of their own, so they are skipped before
        // pairing.
        while (column < shown.columns.size() && shown.covered(sheetRow, shown.columns[column]))
            ++column;
        if (column >= shown.columns.size())
            break;
        const CellLook &look = looks.at(sheetRow, shown.columns[column++]);
        result += html.mid(at, nextCell - at);
        result += lookedTag(html.mid(nextCell, open + 1 - nextCell), look);
        result += withoutSteps(html.mid(open + 1, close - open - 1));
        // at stops at the closing tag, so </td> is copied with the next stretch of HTML.
        at = close;
    }
    result += html.mid(at);
    return result;
}

} // namespace tablornis
