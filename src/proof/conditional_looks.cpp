#include "proof/conditional_looks.h"

#include "office/office_ref.h"

#include <com/sun/star/datatransfer/XTransferable.hpp>
#include <com/sun/star/datatransfer/XTransferableSupplier.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <algorithm>
#include <map>

namespace tablornis {

using css::uno::Reference;

namespace {

// The end of the tag that starts at `from`, outside quoted values; -1 when it does not end.
qsizetype endOfTag(const QByteArray &html, qsizetype from)
{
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

// The colour of an attribute such as ` bgcolor="#FFFFCC"` in `html`, -1 without one.
qint32 colourIn(const QByteArray &html, const QByteArray &name)
{
    const qsizetype at = html.indexOf(name);
    if (at < 0)
        return -1;
    qsizetype start = at + name.size();
    while (start < html.size() && (html[start] == '"' || html[start] == '\'' || html[start] == '#'))
        ++start;
    bool ok = false;
    const qint32 colour = html.mid(start, 6).toInt(&ok, 16);
    return ok ? colour : -1;
}

// `own` as the copy shows a cell: its opening tag and its content.
CellLook copiedLook(CellLook own, const QByteArray &tag, const QByteArray &content)
{
    const QByteArray lower = content.toLower();
    own.background = colourIn(tag.toLower(), " bgcolor=");
    own.colour = colourIn(lower, "<font color=");
    for (ScriptFont &font : own.fonts) {
        font.weight = lower.contains("<b>") ? 150 : 100;
        font.italic = lower.contains("<i>");
    }
    own.underlined = lower.contains("<u>");
    own.struckOut = lower.contains("<s>") || lower.contains("<strike>");
    own.conditional = false;
    return own;
}

std::tuple<qint32, qint32, double, bool, bool, bool> key(const CellLook &look)
{
    return {look.background, look.colour, look.fonts[0].weight, look.fonts[0].italic, look.underlined, look.struckOut};
}

} // namespace

void takeCopiedLooks(const QByteArray &html, const ShownBlock &shown, BlockLooks &looks)
{
    // Each conditional look once for each way the copy shows it.
    std::map<std::pair<qint32, decltype(key(CellLook()))>, qint32> made;
    const qint64 width = looks.block.lastColumn - looks.block.firstColumn + 1;
    std::size_t row = 0, column = 0;
    bool inRow = false;
    for (qsizetype at = 0; at < html.size();) {
        const qsizetype nextRow = html.indexOf("<tr", at);
        const qsizetype nextCell = html.indexOf("<td", at);
        if (nextCell < 0)
            break;
        if (nextRow >= 0 && nextRow < nextCell) {
            row += inRow ? 1 : 0;
            inRow = true;
            column = 0;
            at = nextRow + 3;
            continue;
        }
        const qsizetype open = endOfTag(html, nextCell);
        const qsizetype close = open < 0 ? -1 : html.indexOf("</td>", open);
        if (close < 0 || row >= shown.rows.size())
            break;
        at = close + 5;
        const qint32 sheetRow = shown.rows[row];
        while (column < shown.columns.size() && shown.covered(sheetRow, shown.columns[column]))
            ++column;
        if (column >= shown.columns.size())
            break;
        const qint32 sheetColumn = shown.columns[column++];
        const qint64 cell = (sheetRow - looks.block.firstRow) * width + sheetColumn - looks.block.firstColumn;
        const qint32 own = looks.lookOf[std::size_t(cell)];
        if (!looks.looks[std::size_t(own)].conditional)
            continue;
        const CellLook copied = copiedLook(looks.looks[std::size_t(own)], html.mid(nextCell, open + 1 - nextCell),
                                           html.mid(open + 1, close - open - 1));
        const auto [where, added] = made.try_emplace({own, key(copied)}, qint32(looks.looks.size()));
        if (added)
            looks.looks.push_back(copied);
        looks.lookOf[std::size_t(cell)] = where->second;
    }
}

void applyConditions(const Reference<css::uno::XInterface> &workbook, const Reference<css::sheet::XSpreadsheet> &sheet,
                     const ShownBlock &shown, BlockLooks &looks)
{
    if (std::none_of(looks.looks.begin(), looks.looks.end(), [](const CellLook &look) { return look.conditional; }))
        return;
    const SheetBlock &block = looks.block;
    const auto view = queried<css::frame::XModel>(workbook, "the file is not open.")->getCurrentController();
    queried<css::view::XSelectionSupplier>(view, "the file is not open.")
        ->select(css::uno::Any(sheet->getCellRangeByPosition(block.firstColumn, block.firstRow, block.lastColumn, block.lastRow)));
    const auto copy = required(queried<css::datatransfer::XTransferableSupplier>(view, "the file is not open.")->getTransferable(),
                               "the cells could not be copied.");
    for (const auto &flavour : copy->getTransferDataFlavors()) {
        if (!flavour.MimeType.startsWith("text/html"))
            continue;
        css::uno::Sequence<sal_Int8> data;
        if (copy->getTransferData(flavour) >>= data)
            takeCopiedLooks(QByteArray(reinterpret_cast<const char *>(data.getConstArray()), data.getLength()), shown, looks);
        return;
    }
}

} // namespace tablornis
