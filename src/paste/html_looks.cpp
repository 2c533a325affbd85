#include "paste/html_looks.h"

#include "paste/html_cells.h"
#include "proof/column_widths.h"
#include "office/document_calls.h"
#include "office/office_ref.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertyState.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/HoriOrientation.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

#include <algorithm>
#include <cmath>

namespace tablornis {

using css::uno::Reference;

namespace {

const QByteArray rowStart = QByteArrayLiteral("<tr");
const QByteArray fontStart = QByteArrayLiteral("<font");

// Where the attribute `name` (with its leading space and '=') starts in a
// tag and where its value ends, or (-1, -1).
std::pair<qsizetype, qsizetype> attribute(const QByteArray &tag, const QByteArray &name)
{
    const qsizetype start = tag.indexOf(name);
    if (start < 0)
        return {-1, -1};
    qsizetype end = start + name.size();
    if (end < tag.size() && (tag[end] == '"' || tag[end] == '\'')) {
        end = tag.indexOf(tag[end], end + 1);
        return {start, end < 0 ? tag.size() : end + 1};
    }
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

// A cell's opening tag with its vertical alignment and, where its size is
// not the default, that size exactly.
QByteArray lookedTag(QByteArray tag, const CellLook &look, double defaultSize)
{
    static const char *const alignments[] = {"top", "middle", "bottom"};
    tag = without(tag, QByteArrayLiteral(" valign="));
    QByteArray added = " valign=\"" + QByteArray(alignments[shownVertical(look) - 1]) + '"';
    if (std::abs(look.size - defaultSize) > 0.01) {
        const QByteArray css = "font-size:" + QByteArray::number(look.size, 'g', 6) + "pt";
        const auto [start, end] = attribute(tag, QByteArrayLiteral(" style=\""));
        if (start >= 0)
            tag.insert(start + 8, css + "; ");
        else
            added += " style=\"" + css + '"';
    }
    tag.insert(tag.endsWith("/>") ? tag.size() - 2 : tag.size() - 1, added);
    return tag;
}

// A cell's content without the size steps of its font tags: the cell's own size holds.
QByteArray withoutSteps(QByteArray body)
{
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

QByteArray htmlWithLooks(const QByteArray &html, const ShownBlock &shown, const BlockLooks &looks, double defaultSize)
{
    QByteArray result;
    result.reserve(html.size() + html.size() / 2);
    qsizetype at = 0;
    std::size_t row = 0;       // the shown row of the next <tr>
    std::size_t column = 0;    // the shown column to look at for the next cell
    bool inRow = false;
    qsizetype nextRow = html.indexOf(rowStart);
    for (;;) {
        if (nextRow >= 0 && nextRow < at)
            nextRow = html.indexOf(rowStart, at);
        const qsizetype nextCell = html.indexOf(htmlCellStart, at);
        if (nextCell < 0)
            break;
        if (nextRow >= 0 && nextRow < nextCell) {
            row += inRow ? 1 : 0;
            inRow = true;
            column = 0;
            result += html.mid(at, nextRow + rowStart.size() - at);
            at = nextRow + rowStart.size();
            continue;
        }
        const qsizetype open = tagEnd(html, nextCell);
        const qsizetype close = open < 0 ? -1 : html.indexOf(htmlCellEnd, open);
        if (close < 0 || row >= shown.rows.size())
            break;
        const qint32 sheetRow = shown.rows[row];
        while (column < shown.columns.size() && shown.covered(sheetRow, shown.columns[column]))
            ++column;
        if (column >= shown.columns.size())
            break;
        const CellLook &look = looks.at(sheetRow, shown.columns[column++]);
        result += html.mid(at, nextCell - at);
        result += lookedTag(html.mid(nextCell, open + 1 - nextCell), look, defaultSize);
        result += withoutSteps(html.mid(open + 1, close - open - 1));
        at = close;
    }
    result += html.mid(at);
    return result;
}

double takeDefaultFont(const Reference<css::uno::XInterface> &workbook,
                     const Reference<css::lang::XComponent> &writer)
{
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
    return plain->getPropertyValue("CharHeight").get<float>();
}

void plainLinks(const Reference<css::lang::XComponent> &writer)
{
    const auto families = queried<css::style::XStyleFamiliesSupplier>(writer, "no text document could be created.")->getStyleFamilies();
    const auto styles = queried<css::container::XNameAccess>(families->getByName("CharacterStyles"),
                                                             "the text document has no character styles.");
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
    const sal_Int32 textWidth = page->getPropertyValue("Width").get<sal_Int32>()
        - page->getPropertyValue("LeftMargin").get<sal_Int32>() - page->getPropertyValue("RightMargin").get<sal_Int32>();
    if (table->getPropertyValue("Width").get<sal_Int32>() > textWidth)
        withoutUndo(writer, [&] { table->setPropertyValue("HoriOrient", css::uno::Any(css::text::HoriOrientation::FULL)); });
}

} // namespace

void matchLastTable(const Reference<css::sheet::XSpreadsheet> &sheet, const Reference<css::lang::XComponent> &writer,
                    const SheetBlock &block)
{
    const auto tables = queried<css::container::XIndexAccess>(
        queried<css::text::XTextTablesSupplier>(writer, "no text document could be created.")->getTextTables(),
        "the text document has no tables.");
    if (tables->getCount() == 0)
        return;
    const auto wanted = shares(tableColumns(sheet, shownBlock({}, sheet, block, false)));
    const auto properties = queried<css::beans::XPropertySet>(tables->getByIndex(tables->getCount() - 1),
                                                              "the text document has no tables.");
    fitToPage(writer, properties);
    css::uno::Sequence<css::text::TableColumnSeparator> separators;
    if (!(properties->getPropertyValue("TableColumnSeparators") >>= separators)
        || static_cast<std::size_t>(separators.getLength()) + 1 != wanted.size())
        return;
    const double sum = properties->getPropertyValue("TableColumnRelativeSum").get<sal_Int16>();
    // Each column within a hundredth of its share already: the table would be laid out again for nothing.
    const auto arrived = shares(widthsBetween(separators, sum));
    if (std::equal(arrived.begin(), arrived.end(), wanted.begin(),
                   [](double has, double wants) { return std::abs(has - wants) <= wants / 100; }))
        return;
    double reached = 0;
    for (sal_Int32 i = 0; i < separators.getLength(); ++i) {
        reached += wanted[static_cast<std::size_t>(i)];
        separators.getArray()[i].Position = static_cast<sal_Int16>(std::lround(reached * sum));
    }
    withoutUndo(writer, [&] { properties->setPropertyValue("TableColumnSeparators", css::uno::Any(separators)); });
}

} // namespace tablornis
