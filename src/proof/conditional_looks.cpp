/*
 * Corrects the looks of cells under conditional formats, which their stored properties do not
 * show. applyConditions selects the block in the current view, takes the office's copy of it and
 * passes its first HTML flavour to applyCopiedConditions. For each copied cell whose look is
 * conditional, that compares what the HTML shows with the cell's possible looks (its own, then one
 * for each condition's style, built by styledLook) and points the cell at the first that agrees,
 * or else at what the copy shows. Each distinct outcome becomes one look appended to the block's
 * looks; the view's selection is left on the block.
 */
#include "proof/conditional_looks.h"

#include "proof/copied_cells.h"
#include "office/office_ref.h"
#include "office/uno_runtime.h"

#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertyState.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/datatransfer/XTransferable.hpp>
#include <com/sun/star/datatransfer/XTransferableSupplier.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XSheetConditionalEntry.hpp>
#include <com/sun/star/style/XStyle.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace tablornis {

using css::uno::Reference;

namespace {

// Where the value of the attribute `name` (such as ` face=`) starts in
// `lower`, the HTML in lower case, and where it ends; (-1, -1) without one.
std::pair<qsizetype, qsizetype> valueIn(const QByteArray &lower, const QByteArray &name)
{
    // Only the first occurrence in the whole text counts; a quoted value ends at its closing
    // quote, an unquoted one at a space or '>', or at the end of the text.
    const qsizetype at = lower.indexOf(name);
    if (at < 0)
        return {-1, -1};
    qsizetype start = at + name.size();
    const char quote = start < lower.size() && (lower[start] == '"' || lower[start] == '\'') ? lower[start] : 0;
    if (quote)
        ++start;
    qsizetype end = start;
    while (end < lower.size() && (quote ? lower[end] != quote : lower[end] != ' ' && lower[end] != '>'))
        ++end;
    return {start, end};
}

// The colour of an attribute such as ` bgcolor="#FFFFCC"` in `lower`, -1 without one.
qint32 colourIn(const QByteArray &lower, const QByteArray &name)
{
    const auto [start, end] = valueIn(lower, name);
    if (start < 0)
        return -1;
    bool ok = false;
    // The '#' is dropped and the first six digits read as hexadecimal: "#FFFFCC" gives 16777164;
    // anything unreadable gives -1.
    const qint32 colour = lower.mid(start, end - start).replace('#', "").left(6).toInt(&ok, 16);
    return ok ? colour : -1;
}

// What the office's copy shows of a cell.
struct CopiedLook {
    CellLook look;      // the cell's own, with the copy's ground, colour, weight, slant and lines
    QString face;       // the font the copy names; empty for the sheet's default
    bool sized = false; // the copy names a size: not the default's
};

// `tag` is the cell's opening tag, which holds its ground; `content` the text inside, which holds
// the font tags.
CopiedLook copiedLook(CellLook own, const QByteArray &tag, const QByteArray &content)
{
    const QByteArray lower = content.toLower();
    own.background = colourIn(tag.toLower(), " bgcolor=");
    own.colour = colourIn(lower, "<font color=");
    for (ScriptFont &font : own.fonts) {
        // Bold and italic apply to every script's font alike: 150 with a <b>, 100 without.
        font.weight = lower.contains("<b>") ? 150 : 100;
        font.italic = lower.contains("<i>");
    }
    own.underlined = lower.contains("<u>");
    own.struckOut = lower.contains("<s>") || lower.contains("<strike>");
    // Cleared so that the look this gives is not taken as conditional again.
    own.conditional = false;
    const auto [faceStart, faceEnd] = valueIn(lower, " face=");
    // Of a list of fonts, the first is the cell's.
    const QString face = faceStart < 0 ? QString() : QString::fromUtf8(content.mid(faceStart, faceEnd - faceStart));
    // The face is cut at the first comma or semicolon, so "Serif A, Serif B" gives "Serif A"; any
    // size attribute counts as a size named.
    return {own, face.section(QLatin1Char(','), 0, 0).section(QLatin1Char(';'), 0, 0).trimmed(),
            valueIn(lower, " size=").first >= 0};
}

// What the copy tells of a look: its ground, colour, weight, slant and lines.
std::tuple<qint32, qint32, bool, bool, bool, bool> key(const CellLook &look)
{
    // Only the Western font is compared, any weight above 100 counting as bold, since the copy has
    // one font for all.
    return {look.background, look.colour, look.fonts[0].weight > 100, look.fonts[0].italic, look.underlined, look.struckOut};
}

// The sheet's default font: the copy names a cell's font and size only where they differ from it.
struct DefaultFont {
    QString name;
    double size = 0;
};

// Whether a look shows as the copy shows its cell.
bool agrees(const CellLook &look, const CopiedLook &copied, const DefaultFont &plain)
{
    // An empty face means the default's; the face may match any script's font, and a named size
    // must match whether the Western size differs from the default's by more than 0.01.
    const QString &face = copied.face.isEmpty() ? plain.name : copied.face;
    return key(look) == key(copied.look)
        && std::any_of(std::begin(look.fonts), std::end(look.fonts), [&](const ScriptFont &font) { return font.name == face; })
        && copied.sized == (std::abs(look.fonts[0].size - plain.size) > 0.01);
}

const auto styledProperties = {"CellBackColor", "IsCellBackgroundTransparent", "TopBorder2", "BottomBorder2", "LeftBorder2",
                               "RightBorder2"};

// `own` under the cell style `name`: what the style (or a style it
// inherits from) sets replaces the cell's own, as the sheet draws it.
CellLook styledLook(CellLook own, const Reference<css::container::XNameAccess> &styles, const rtl::OUString &name)
{
    // A look under a style is never conditional itself; a style that is not there changes nothing.
    own.conditional = false;
    if (!styles->hasByName(name))
        return own;
    const auto names = propertyNames(characterProperties, styledProperties);
    const auto style = styles->getByName(name);
    const auto values = queried<css::beans::XMultiPropertySet>(style, "the sheet has no such style.")->getPropertyValues(names);
    std::vector<bool> set(std::size_t(names.getLength()), false);
    // A property counts as set when the style or any parent holds a direct value; the walk ends at
    // an empty or missing parent name, while the values already read from the style itself carry
    // what it inherits.
    for (Reference<css::style::XStyle> each(style, css::uno::UNO_QUERY); each.is();) {
        const auto states = queried<css::beans::XPropertyState>(each, "the sheet has no such style.")->getPropertyStates(names);
        for (sal_Int32 i = 0; i < states.getLength(); ++i)
            if (states[i] == css::beans::PropertyState_DIRECT_VALUE)
                set[std::size_t(i)] = true;
        const rtl::OUString parent = each->getParentStyle();
        each = parent.isEmpty() || !styles->hasByName(parent) ? nullptr
                                                               : Reference<css::style::XStyle>(styles->getByName(parent), css::uno::UNO_QUERY);
    }
    CellLook styled;
    takeCharacters(styled, values);
    for (int script = 0; script < 3; ++script) {
        const auto at = std::size_t(4 * script);
        ScriptFont &font = own.fonts[script];
        const ScriptFont &given = styled.fonts[script];
        font.name = set[at] ? given.name : font.name;
        font.size = set[at + 1] ? given.size : font.size;
        font.weight = set[at + 2] ? given.weight : font.weight;
        font.italic = set[at + 3] ? given.italic : font.italic;
    }
    own.underlined = set[12] ? styled.underlined : own.underlined;
    own.struckOut = set[13] ? styled.struckOut : own.struckOut;
    own.colour = set[14] ? styled.colour : own.colour;
    constexpr std::size_t at = characterCount;
    // The ground is replaced when either its colour or its transparency is set; a transparent one
    // gives -1.
    if (set[at] || set[at + 1])
        own.background = values[at + 1].get<bool>() ? -1 : integerOf(values[at]);
    for (std::size_t side = 0; side < 4; ++side)
        if (set[at + 2 + side])
            own.borders[side] = lineOf(values[sal_Int32(at + 2 + side)]);
    return own;
}

// The looks a cell of a conditional look may show: its own, then under each
// style its conditions apply, in their order.
std::vector<CellLook> possibleLooks(const CellLook &own, const Reference<css::sheet::XSpreadsheet> &sheet, qint32 row,
                                    qint32 column, const Reference<css::container::XNameAccess> &styles)
{
    // The own look comes first, so a cell showing it agrees at index 0.
    std::vector<CellLook> looks{own};
    looks.front().conditional = false;
    const Reference<css::container::XIndexAccess> conditions(
        queried<css::beans::XPropertySet>(sheet->getCellByPosition(column, row), "there is no cell.")
            ->getPropertyValue("ConditionalFormat"),
        css::uno::UNO_QUERY);
    // Entries that are not conditional entries are skipped and add no look.
    for (sal_Int32 i = 0; conditions.is() && i < conditions->getCount(); ++i) {
        const Reference<css::sheet::XSheetConditionalEntry> condition(conditions->getByIndex(i), css::uno::UNO_QUERY);
        if (condition.is())
            looks.push_back(styledLook(own, styles, condition->getStyleName()));
    }
    return looks;
}

} // namespace

void applyCopiedConditions(const QByteArray &html, const Reference<css::uno::XInterface> &workbook,
                           const Reference<css::sheet::XSpreadsheet> &sheet, const ShownBlock &shown, BlockLooks &looks)
{
    // Without any conditional look nothing is read.
    if (std::none_of(looks.looks.begin(), looks.looks.end(), [](const CellLook &look) { return look.conditional; }))
        return;
    const auto styles = queried<css::container::XNameAccess>(
        queried<css::style::XStyleFamiliesSupplier>(workbook, "the file is not open.")->getStyleFamilies()->getByName("CellStyles"),
        "the sheet has no cell styles.");
    DefaultFont plain;
    // Without a Default style the plain font has no name and size 0, so any Western size above
    // 0.01 counts as named.
    if (styles->hasByName("Default")) {
        const auto style = queried<css::beans::XPropertySet>(styles->getByName("Default"), "the sheet has no default cell style.");
        plain = {toQString(style->getPropertyValue("CharFontName").get<rtl::OUString>()),
                 style->getPropertyValue("CharHeight").get<float>()};
    }
    // The candidates of an own look are read from the first copied cell that has it and reused for
    // every later cell of that look.
    std::map<qint32, std::vector<CellLook>> possible; // by the cells' own look
    // Each look taken once: by its own look and the possible look it is,
    // or, where none agrees, what the copy shows.
    std::map<std::tuple<qint32, std::size_t, decltype(key(CellLook())), QString, bool>, qint32> made;
    const qint64 width = looks.block.lastColumn - looks.block.firstColumn + 1;
    for (const CopiedCell &copiedCell : copiedCells(html, shown)) {
        // The same row-by-row index as BlockLooks::at.
        const qint64 cell = (copiedCell.row - looks.block.firstRow) * width + copiedCell.column - looks.block.firstColumn;
        const qint32 own = looks.lookOf[std::size_t(cell)];
        if (!looks.looks[std::size_t(own)].conditional)
            continue;
        auto known = possible.find(own);
        if (known == possible.end())
            known = possible.emplace(own, possibleLooks(looks.looks[std::size_t(own)], sheet, copiedCell.row, copiedCell.column, styles))
                        .first;
        // From `start` to `open` inclusive is the cell's opening tag, and after `open` up to
        // `close` its content.
        const CopiedLook copied =
            copiedLook(looks.looks[std::size_t(own)], html.mid(copiedCell.start, copiedCell.open + 1 - copiedCell.start),
                       html.mid(copiedCell.open + 1, copiedCell.close - copiedCell.open - 1));
        const auto &candidates = known->second;
        const auto shows = std::find_if(candidates.begin(), candidates.end(),
                                        [&](const CellLook &look) { return agrees(look, copied, plain); });
        // With no agreeing candidate the choice equals the number of candidates, so it cannot
        // clash with a real one.
        const std::size_t choice = std::size_t(shows - candidates.begin());
        const bool seen = shows != candidates.end();
        // A matched cell is keyed by its own look and choice alone; an unmatched one also by what
        // the copy shows, its face and its size, so different unmatched looks get separate
        // entries. The new index is the current count of looks, taken only when the entry is
        // added.
        const auto [where, added] = made.try_emplace({own, choice, seen ? decltype(key(CellLook()))() : key(copied.look),
                                                      seen ? QString() : copied.face, !seen && copied.sized},
                                                     qint32(looks.looks.size()));
        if (added)
            looks.looks.push_back(seen ? *shows : copied.look);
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
    // The copy is taken of the view's selection, so the block must be selected first.
    queried<css::view::XSelectionSupplier>(view, "the file is not open.")
        ->select(css::uno::Any(sheet->getCellRangeByPosition(block.firstColumn, block.firstRow, block.lastColumn, block.lastRow)));
    const auto copy = required(queried<css::datatransfer::XTransferableSupplier>(view, "the file is not open.")->getTransferable(),
                               "the cells could not be copied.");
    // Only a flavour whose MIME type begins with text/html is used, and only the first such one:
    // the loop returns after it even when its data cannot be read, and with none the looks stay as
    // they are.
    for (const auto &flavour : copy->getTransferDataFlavors()) {
        if (!flavour.MimeType.startsWith("text/html"))
            continue;
        css::uno::Sequence<sal_Int8> data;
        if (copy->getTransferData(flavour) >>= data)
            applyCopiedConditions(QByteArray(reinterpret_cast<const char *>(data.getConstArray()), data.getLength()), workbook,
                                  sheet, shown, looks);
        return;
    }
}

} // namespace tablornis
