#include "proof/conditional_looks.h"

#include "proof/copied_cells.h"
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
    for (const CopiedCell &copiedCell : copiedCells(html, shown)) {
        const qint64 cell = (copiedCell.row - looks.block.firstRow) * width + copiedCell.column - looks.block.firstColumn;
        const qint32 own = looks.lookOf[std::size_t(cell)];
        if (!looks.looks[std::size_t(own)].conditional)
            continue;
        const CellLook copied = copiedLook(looks.looks[std::size_t(own)], html.mid(copiedCell.start, copiedCell.open + 1 - copiedCell.start),
                                           html.mid(copiedCell.open + 1, copiedCell.close - copiedCell.open - 1));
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
