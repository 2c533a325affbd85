/*
 * Rewrites the office's HTML copy of cells so that each cell's opening tag carries its look, then
 * adjusts the text document around the paste. htmlWithLooks walks the cells that copiedCells finds
 * and passes each opening tag to lookedTag: the vertical alignment is set, a non-default size goes
 * into inline CSS, the office's own borders are dropped and exact ones are added. The size steps
 * of font tags in the content are removed. takeDefaultFont gives the text document the sheet's
 * default font and returns the size that lookedTag compares against. drawUncarriedLines,
 * plainLinks and matchLastTable then act on the pasted table and the document's styles through
 * UNO, and each table change runs inside withoutUndo.
 */
#include "paste/html_looks.h"

#include "paste/html_cells.h"
#include "proof/column_widths.h"
#include "proof/copied_cells.h"
#include "office/document_calls.h"
#include "office/office_ref.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertyState.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/HoriOrientation.hpp>

#include <algorithm>
#include <cmath>

namespace tablornis {

using css::uno::Reference;

namespace {

const QByteArray fontStart = QByteArrayLiteral("<font");

// Where the attribute `name` (with its leading space and '=') starts in a
// tag and where its value ends, or (-1, -1).
std::pair<qsizetype, qsizetype> attribute(const QByteArray &tag, const QByteArray &name)
{
    // The match includes the leading space, so " style=" cannot match inside another attribute's
    // name. For `<td style="a:b" x>` the match starts at 3, a quote follows at 10, the closing
    // quote is at 14, and the result is {3, 15}.
    const qsizetype start = tag.indexOf(name);
    if (start < 0)
        return {-1, -1};
    qsizetype end = start + name.size();
    if (end < tag.size() && (tag[end] == '"' || tag[end] == '\'')) {
        end = tag.indexOf(tag[end], end + 1);
        // A quote that is never closed makes the value run to the end of the tag.
        return {start, end < 0 ? tag.size() : end + 1};
    }
    // An unquoted value ends at white space or '>'.
    while (end < tag.size() && tag[end] != ' ' && tag[end] != '>' && tag[end] != '\t' && tag[end] != '\n')
        ++end;
    return {start, end};
}

// Removes the attribute along with its leading space, and returns the tag unchanged when the
// attribute is absent.
QByteArray without(QByteArray tag, const QByteArray &name)
{
    const auto [start, end] = attribute(tag, name);
    if (start >= 0)
        tag.remove(start, end - start);
    return tag;
}

// The border styles (BorderLineStyle) that the import takes from CSS, by
// their CSS names; the others are drawn after the paste
// (`drawUncarriedLines`), and CSS gives them the nearest it has meanwhile.
const char *cssLineStyle(qint16 style)
{
    switch (style) {
    case 1: return "dotted";
    case 2: case 14: case 16: return "dashed"; // fine dashed, dash-dot
    case 17: return "dotted"; // dash-dot-dot
    case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 15: return "double";
    case 10: return "ridge";
    case 11: return "groove";
    case 12: return "outset";
    case 13: return "inset";
    default: return "solid";
    }
}

bool carriedByCss(const Line &line)
{
    // A zero width counts as carried because nothing is drawn. Styles 0–3 and 10–13 get a real CSS
    // style, so only the others are redrawn after the paste.
    return line.width == 0 || (line.style >= 0 && line.style <= 3) || (line.style >= 10 && line.style <= 13);
}

// The cell's borders in CSS, each with its width exactly: the office's copy
// gives widths in whole pixels, which the import takes as hairlines, and
// writes a fine dashed line as hidden.
QByteArray bordersCss(const CellLook &look)
{
    // Indexed the same way as look.borders, and as sides in drawUncarriedLines.
    static const char *const sides[] = {"top", "bottom", "left", "right"};
    QByteArray css;
    for (int side = 0; side < 4; ++side) {
        const Line &line = look.borders[side];
        if (line.width == 0)
            continue;
        // Widths are in hundredths of a millimetre: 35 becomes "0.35mm". The colour is cut to 24
        // bits and padded, so 0xFF becomes "#0000ff". Each declaration starts with "; ", which
        // lookedTag strips when it comes first.
        css += "; border-" + QByteArray(sides[side]) + ": " + QByteArray::number(line.width / 100.0, 'f', 2) + "mm "
            + cssLineStyle(line.style) + " #" + QByteArray::number(line.colour & 0xFFFFFF, 16).rightJustified(6, '0');
    }
    return css;
}

// A style attribute's declarations without the office's borders.
QByteArray withoutBorders(const QByteArray &declarations)
{
    QByteArray kept;
    for (const QByteArray &declaration : declarations.split(';')) {
        // Any declaration starting with "border" goes (border-top, border-width and so on), as do
        // empty ones left by a trailing or doubled ';'.
        if (declaration.trimmed().startsWith("border") || declaration.trimmed().isEmpty())
            continue;
        kept += (kept.isEmpty() ? "" : "; ") + declaration.trimmed();
    }
    return kept;
}

// A cell's opening tag with its vertical alignment, its borders and, where
// its size is not the default, that size exactly.
QByteArray lookedTag(QByteArray tag, const CellLook &look, double defaultSize)
{
    // Indexed by shownVertical(look) - 1, so that value must be 1, 2 or 3.
    static const char *const alignments[] = {"top", "middle", "bottom"};
    // Removing the old valign first keeps the tag from carrying two of them.
    tag = without(tag, QByteArrayLiteral(" valign="));
    QByteArray added = " valign=\"" + QByteArray(alignments[shownVertical(look) - 1]) + '"';
    QByteArray css;
    // Sizes within 0.01 pt of the default add nothing. With a default of 10 and a cell at 10.5,
    // this gives "font-size:10.5pt".
    if (std::abs(look.fonts[0].size - defaultSize) > 0.01)
        css = "font-size:" + QByteArray::number(look.fonts[0].size, 'g', 6) + "pt";
    const auto [start, end] = attribute(tag, QByteArrayLiteral(" style="));
    if (start >= 0) {
        // 7 is the length of " style=". A quoted value loses its first and last characters.
        const QByteArray value = tag.mid(start + 7, end - start - 7);
        const bool quoted = value.startsWith('"') || value.startsWith('\'');
        const QByteArray kept = withoutBorders(quoted ? value.mid(1, value.size() - 2) : value);
        // "; " is added only when both the size and the kept declarations are non-empty.
        css += (css.isEmpty() || kept.isEmpty() ? "" : "; ") + kept;
        tag.remove(start, end - start);
    }
    css += bordersCss(look);
    // With no size and no kept style, the CSS starts with the "; " of the first border.
    if (css.startsWith("; "))
        css.remove(0, 2);
    if (!css.isEmpty())
        added += " style=\"" + css + '"';
    // The additions go in just before "/>" or the closing '>', so the tag must end with '>'.
    tag.insert(tag.endsWith("/>") ? tag.size() - 2 : tag.size() - 1, added);
    return tag;
}

// A cell's content without the size steps of its font tags: the cell's own size holds.
QByteArray withoutSteps(QByteArray body)
{
    // Each tag is replaced in place, and the scan resumes after the shortened tag. A tag that
    // never ends stops the scan and leaves the rest as it is.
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

// Text between cells is copied as it stands. `at` moves to the cell's close, so its `</td>` is
// copied with the text that follows.
QByteArray htmlWithLooks(const QByteArray &html, const ShownBlock &shown, const BlockLooks &looks, double defaultSize)
{
    QByteArray result;
    result.reserve(html.size() + html.size() / 2);
    qsizetype at = 0;
    for (const CopiedCell &cell : copiedCells(html, shown)) {
        result += html.mid(at, cell.start - at);
        result += lookedTag(html.mid(cell.start, cell.open + 1 - cell.start), looks.at(cell.row, cell.column), defaultSize);
        result += withoutSteps(html.mid(cell.open + 1, cell.close - cell.open - 1));
        at = cell.close;
    }
    result += html.mid(at);
    return result;
}

double takeDefaultFont(const Reference<css::uno::XInterface> &workbook,
                     const Reference<css::lang::XComponent> &writer)
{
    // Reads the workbook's "Default" cell style, then writes its six font properties onto the text
    // document's Defaults service.
    const auto families = queried<css::style::XStyleFamiliesSupplier>(workbook, "the file is not open.")->getStyleFamilies();
    const auto cellStyles = queried<css::container::XNameAccess>(families->getByName("CellStyles"), "the sheet has no cell styles.");
    const auto plain = queried<css::beans::XPropertySet>(cellStyles->getByName("Default"), "the sheet has no default cell style.");
    const auto defaults = queried<css::beans::XPropertySet>(
        queried<css::lang::XMultiServiceFactory>(writer, "no text document could be created.")
            ->createInstance("com.sun.star.text.Defaults"),
        "no text document could be created.");
    for (const char *name : {"CharFontName", "CharHeight", "CharFontNameAsian", "CharHeightAsian", "CharFontNameComplex",
                             "CharHeightComplex"})
        defaults->setPropertyValue(rtl::OUString::createFromAscii(name), plain->getPropertyValue(rtl::OUString::createFromAscii(name)));
    // Only the Western size is returned; the Asian and complex sizes are copied but not reported.
    return plain->getPropertyValue("CharHeight").get<float>();
}

void drawUncarriedLines(const Reference<css::sheet::XSpreadsheet> &sheet, const Reference<css::lang::XComponent> &writer,
                        const SheetBlock &block)
{
    const BlockLooks looks = blockLooks(sheet, block);
    // If every side of every cell is carried by CSS, the function returns before looking for a
    // table.
    if (std::all_of(looks.looks.begin(), looks.looks.end(), [](const CellLook &look) {
            return std::all_of(std::begin(look.borders), std::end(look.borders), carriedByCss);
        }))
        return;
    // With no table in the document, nothing is drawn.
    const auto last = lastTableOf(writer);
    if (!last.is())
        return;
    const auto table = queried<css::table::XCellRange>(last, "the text document has no tables.");
    const ShownBlock shown = shownBlock({}, sheet, block, false);
    static const char *const sides[] = {"TopBorder", "BottomBorder", "LeftBorder", "RightBorder"};
    // Counts only rows that own cells, giving the row's index in the pasted table. It advances
    // before the merged-row check, so skipped rows still take their place.
    qint32 tableRow = 0;
    for (const qint32 row : shown.rows) {
        if (!shown.ownsCells(row))
            continue;
        const qint32 documentRow = tableRow++;
        // A row that a merged area crosses has fewer cells than columns.
        if (std::any_of(shown.merged.begin(), shown.merged.end(),
                        [&](const auto &area) { return area.StartRow <= row && row <= area.EndRow; }))
            continue;
        // In a row that no merged area crosses, the table has one cell per visible column, so
        // `column` is both the table column and the index into shown.columns.
        for (std::size_t column = 0; column < shown.columns.size(); ++column) {
            const CellLook &look = looks.at(row, shown.columns[column]);
            Reference<css::beans::XPropertySet> cell;
            for (int side = 0; side < 4; ++side) {
                const Line &line = look.borders[side];
                if (carriedByCss(line))
                    continue;
                // The table cell is fetched only when a side of it needs drawing.
                if (!cell.is())
                    cell = queried<css::beans::XPropertySet>(table->getCellByPosition(static_cast<sal_Int32>(column), documentRow),
                                                             "the table has no cells.");
                // Copies colour, style and width from the sheet's line; the other BorderLine2
                // fields keep their default values.
                css::table::BorderLine2 drawn;
                drawn.Color = line.colour;
                drawn.LineStyle = line.style;
                drawn.LineWidth = line.width;
                withoutUndo(writer, [&] { cell->setPropertyValue(rtl::OUString::createFromAscii(sides[side]), css::uno::Any(drawn)); });
            }
        }
    }
}

void plainLinks(const Reference<css::lang::XComponent> &writer)
{
    const auto families = queried<css::style::XStyleFamiliesSupplier>(writer, "no text document could be created.")->getStyleFamilies();
    const auto styles = queried<css::container::XNameAccess>(families->getByName("CharacterStyles"),
                                                             "the text document has no character styles.");
    // Missing link styles are skipped. The others have their colour and underline reset to the
    // default, so links take the look of the text around them.
    for (const char *name : {"Internet link", "Visited Internet Link"}) {
        if (!styles->hasByName(rtl::OUString::createFromAscii(name)))
            continue;
        const auto style = queried<css::beans::XPropertyState>(styles->getByName(rtl::OUString::createFromAscii(name)),
                                                               "the text document has no link style.");
        for (const char *property : {"CharColor", "CharUnderline"})
            style->setPropertyToDefault(rtl::OUString::createFromAscii(property));
    }
}

namespace {

// The import gives each column at least the width of the sheet's column: a
// table of more such columns than the page holds runs off its right edge,
// where nothing is printed or drawn into a PDF. It is fitted to the page.
void fitToPage(const Reference<css::lang::XComponent> &writer, const Reference<css::beans::XPropertySet> &table)
{
    const auto pageStyles = queried<css::container::XNameAccess>(
        queried<css::style::XStyleFamiliesSupplier>(writer, "no text document could be created.")
            ->getStyleFamilies()
            ->getByName("PageStyles"),
        "the text document has no page style.");
    const auto page = queried<css::beans::XPropertySet>(pageStyles->getByName("Standard"), "the text document has no page style.");
    // The text width of the Standard page style, in the same units as the table's Width.
    const sal_Int32 textWidth = page->getPropertyValue("Width").get<sal_Int32>()
        - page->getPropertyValue("LeftMargin").get<sal_Int32>() - page->getPropertyValue("RightMargin").get<sal_Int32>();
    // Only a table wider than this is set to span the text width; a narrower one keeps its own
    // width.
    if (table->getPropertyValue("Width").get<sal_Int32>() > textWidth)
        withoutUndo(writer, [&] { table->setPropertyValue("HoriOrient", css::uno::Any(css::text::HoriOrientation::FULL)); });
}

} // namespace

void matchLastTable(const Reference<css::sheet::XSpreadsheet> &sheet, const Reference<css::lang::XComponent> &writer,
                    const SheetBlock &block)
{
    const auto last = lastTableOf(writer);
    if (!last.is())
        return;
    // Shares of the block's visible column widths. Summed up to each separator and multiplied by
    // the relative sum, they give that separator's position.
    const auto wanted = shares(tableColumns(sheet, shownBlock({}, sheet, block, false)));
    const auto properties = queried<css::beans::XPropertySet>(last, "the text document has no tables.");
    // Fitting to the page comes first, so it happens even when the separators below are left
    // alone.
    fitToPage(writer, properties);
    css::uno::Sequence<css::text::TableColumnSeparator> separators;
    // n separators bound n + 1 columns. With any other count, such as a table whose rows part at
    // different edges and so has no separators, the import's widths stay.
    if (!(properties->getPropertyValue("TableColumnSeparators") >>= separators)
        || static_cast<std::size_t>(separators.getLength()) + 1 != wanted.size())
        return;
    // The scale that separator positions are measured in.
    const double sum = properties->getPropertyValue("TableColumnRelativeSum").get<sal_Int16>();
    // Each column within a hundredth of its share already: the table would be laid out again for nothing.
    const auto arrived = shares(widthsBetween(separators, sum));
    // When wanted is 0.25, an arrived share of 0.2524 is within 0.0025, so it counts as already
    // there.
    if (std::equal(arrived.begin(), arrived.end(), wanted.begin(),
                   [](double has, double wants) { return std::abs(has - wants) <= wants / 100; }))
        return;
    // With wanted {0.25, 0.5, 0.25} and a sum of 10000, the separators land at 2500 and 7500. The
    // last share is never added because there is no separator after it.
    double reached = 0;
    for (sal_Int32 i = 0; i < separators.getLength(); ++i) {
        reached += wanted[static_cast<std::size_t>(i)];
        separators.getArray()[i].Position = static_cast<sal_Int16>(std::lround(reached * sum));
    }
    withoutUndo(writer, [&] { properties->setPropertyValue("TableColumnSeparators", css::uno::Any(separators)); });
}

} // namespace tablornis
