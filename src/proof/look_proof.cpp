#include "proof/look_proof.h"

#include "proof/column_widths.h"
#include "proof/conditional_looks.h"
#include "proof/table_looks.h"
#include "office/document_calls.h"
#include "office/office_ref.h"
#include "office/uno_runtime.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

namespace tablornis {

using css::uno::Any;
using css::uno::Reference;

namespace {

constexpr std::size_t namedCells = 5;
constexpr double widthTolerance = 0.02; // of a column's share of the table's width, in itself
constexpr qint32 lineWidthTolerance = 4; // 1/100 mm

// A cell's name as the sheet writes it: "B12".
QString cellName(qint32 row, qint32 column)
{
    QString letters;
    for (qint32 rest = column + 1; rest > 0; rest = (rest - 1) / 26)
        letters.prepend(QChar(u'A' + (rest - 1) % 26));
    return letters + QString::number(row + 1);
}

QString colourName(qint32 colour)
{
    return colour < 0 ? QStringLiteral("automatic") : QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

QString onOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// The paragraph alignment (ParagraphAdjust) that a sheet's horizontal alignment shows.
bool showsHorizontal(qint32 sheet, qint32 paragraph)
{
    switch (sheet) {
    case 0: // standard: texts left, numbers right
        return paragraph == 0 || paragraph == 1;
    case 1:
        return paragraph == 0;
    case 2:
        return paragraph == 3;
    case 3:
        return paragraph == 1;
    default: // justified and repeated texts are laid out by the document in its own way
        return true;
    }
}

QString horizontalName(qint32 paragraph)
{
    static const char *const names[] = {"left", "right", "justified", "centred"};
    return QString::fromUtf8(paragraph >= 0 && paragraph < 4 ? names[paragraph] : "other");
}

QString verticalName(qint32 vertical)
{
    static const char *const names[] = {"top", "top", "middle", "bottom"};
    return QString::fromUtf8(vertical >= 0 && vertical < 4 ? names[vertical] : "other");
}

// A border's style as the text document names it (BorderLineStyle).
QString lineName(const Line &line)
{
    static const char *const styles[] = {"solid", "dotted", "dashed", "double", "thin-thick double", "thin-thick double",
                                         "thin-thick double", "thick-thin double", "thick-thin double", "thick-thin double",
                                         "embossed", "engraved", "outset", "inset", "fine dashed", "thin double",
                                         "dash-dot", "dash-dot-dot"};
    if (line.width == 0)
        return QStringLiteral("none");
    const QString style = line.style >= 0 && line.style < 18 ? QString::fromUtf8(styles[line.style]) : QStringLiteral("other");
    return QStringLiteral("%1 %2 mm %3").arg(style).arg(line.width / 100.0, 0, 'f', 2).arg(colourName(line.colour));
}

// Whether a line drawn shows the sheet's: the same style and colour, and the
// width nearest to the sheet's that the text document draws (it keeps widths
// in twips, and splits a double line into three equal parts).
bool showsLine(const Line &sheet, const Line &drawn)
{
    if (sheet.width == 0 || drawn.width == 0)
        return sheet.width == drawn.width;
    return sheet.style == drawn.style && sheet.colour == drawn.colour
        && std::abs(sheet.width - drawn.width) <= std::max(lineWidthTolerance, sheet.width / 10);
}

// The script of each character as the text document takes it: a character
// of no script of its own takes the one before it, or at the start the
// first one after it; a text of no script at all is Western.
std::vector<int> scriptsOf(const QString &text)
{
    std::vector<int> scripts(std::size_t(text.size()), -1);
    int last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t character = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            character = QChar::surrogateToUcs4(text[i], text[i + 1]);
        const int own = scriptOf(character);
        last = own >= 0 ? own : last;
        scripts[std::size_t(i)] = last;
    }
    const auto first = std::find_if(scripts.begin(), scripts.end(), [](int script) { return script >= 0; });
    std::fill(scripts.begin(), first, first == scripts.end() ? 0 : *first);
    return scripts;
}

// The document's tables by their index.
class DocumentTables {
public:
    explicit DocumentTables(const Reference<css::lang::XComponent> &writer)
        : m_tables(tablesOf(writer))
    {
    }
    Reference<css::text::XTextTable> operator[](std::size_t index) const
    {
        if (index >= static_cast<std::size_t>(m_tables->getCount()))
            throw Failure(QStringLiteral("no table arrived in the document."));
        return queried<css::text::XTextTable>(m_tables->getByIndex(static_cast<sal_Int32>(index)),
                                              "the text document has no tables.");
    }

private:
    Reference<css::container::XIndexAccess> m_tables;
};

struct Difference {
    qint32 row, column;
    QStringList what;
};

QString lookReport(const std::vector<Difference> &differences, const QStringList &widths)
{
    QStringList parts;
    for (std::size_t i = 0; i < differences.size() && i < namedCells; ++i)
        parts << cellName(differences[i].row, differences[i].column) + QStringLiteral(" (")
                + differences[i].what.join(QStringLiteral(", ")) + QLatin1Char(')');
    QString report;
    if (!parts.isEmpty()) {
        report = QStringLiteral("the document does not show the look of ") + (parts.size() == 1 ? QStringLiteral("cell ") : QStringLiteral("cells "))
            + parts.join(QStringLiteral(", "));
        if (differences.size() > namedCells)
            report += QStringLiteral(" and %1 more").arg(QLocale(QLocale::English).toString(qint64(differences.size() - namedCells)));
    }
    if (!widths.isEmpty())
        report += (report.isEmpty() ? QStringLiteral("the document's ") : QStringLiteral("; its ")) + widths.join(QStringLiteral(", "));
    return report + QStringLiteral(" as the sheet shows them; it was kept as it is.");
}

} // namespace

QStringList lookDifferences(const CellLook &shown, const DocumentCell &arrived)
{
    QStringList what;
    const auto differ = [&](const QString &name, const QString &sheet, const QString &document) {
        what << QStringLiteral("%1 %2, not %3").arg(name, document, sheet);
    };
    const CellLook &cell = arrived.cell;
    if (shown.background != cell.background)
        differ(QStringLiteral("background"), colourName(shown.background), colourName(cell.background));
    static const char *const sides[] = {"top border", "bottom border", "left border", "right border"};
    for (int side = 0; side < 4; ++side)
        if (!showsLine(shown.borders[side], cell.borders[side]))
            differ(QString::fromUtf8(sides[side]), lineName(shown.borders[side]), lineName(cell.borders[side]));
    const qint32 vertical = cell.vertical == 0 ? 1 : cell.vertical; // none: at the top
    if (vertical != shownVertical(shown))
        differ(QStringLiteral("vertical alignment"), verticalName(shownVertical(shown)), verticalName(vertical));
    // A text of several parts may be the sheet's rich text, whose parts the
    // sheet's groups do not hold: only a text of one look is compared, in
    // the fonts of the scripts it holds.
    if (arrived.parts.size() > 1)
        return what;
    QString text;
    for (const TextPart &part : arrived.parts)
        text += part.text;
    const std::vector<int> scripts = scriptsOf(text);
    qsizetype at = 0;
    for (const TextPart &part : arrived.parts) {
        const CellLook &chars = part.characters;
        bool inScript[3] = {false, false, false};
        for (qsizetype i = 0; i < part.text.size(); ++i)
            inScript[scripts[std::size_t(at + i)]] = true;
        at += part.text.size();
        const QString in = arrived.parts.size() > 1 ? QStringLiteral(" (\"%1\")").arg(part.text) : QString();
        for (int script = 0; script < 3; ++script) {
            if (!inScript[script])
                continue;
            const ScriptFont &sheet = shown.fonts[script];
            const ScriptFont &document = chars.fonts[script];
            if (sheet.name != document.name)
                differ(QStringLiteral("font") + in, sheet.name, document.name);
            if (std::abs(sheet.size - document.size) > 0.05)
                differ(QStringLiteral("font size") + in, QString::number(sheet.size) + QStringLiteral(" pt"),
                       QString::number(document.size) + QStringLiteral(" pt"));
            if ((sheet.weight > 125) != (document.weight > 125))
                differ(QStringLiteral("bold") + in, onOff(sheet.weight > 125), onOff(document.weight > 125));
            if (sheet.italic != document.italic)
                differ(QStringLiteral("italic") + in, onOff(sheet.italic), onOff(document.italic));
        }
        if (shown.underlined != chars.underlined)
            differ(QStringLiteral("underline") + in, onOff(shown.underlined), onOff(chars.underlined));
        if (shown.struckOut != chars.struckOut)
            differ(QStringLiteral("strike-through") + in, onOff(shown.struckOut), onOff(chars.struckOut));
        // Automatic text is drawn black.
        if (std::max(shown.colour, 0) != std::max(chars.colour, 0))
            differ(QStringLiteral("font colour") + in, colourName(shown.colour), colourName(chars.colour));
        if (!showsHorizontal(shown.horizontal, part.horizontal))
            what << QStringLiteral("aligned %1").arg(horizontalName(part.horizontal));
    }
    what.removeDuplicates();
    return what;
}

LookProof::LookProof(Reference<css::uno::XInterface> workbook, Reference<css::sheet::XSpreadsheet> sheet,
                     Reference<css::lang::XComponent> writer, const std::vector<SheetBlock> &blocks, std::vector<std::size_t> tableOf)
    : m_workbook(std::move(workbook))
    , m_sheet(std::move(sheet))
    , m_writer(std::move(writer))
    , m_blocks(blocks)
    , m_tableOf(std::move(tableOf))
{
}

void LookProof::prove() const
{
    // What the office cannot give is the proof's trouble, not the paste's.
    try {
        compare();
    } catch (const css::lang::DisposedException &) {
        throw; // the office is gone
    } catch (const css::uno::Exception &error) {
        throw Failure(QStringLiteral("the look of the cells could not be compared with the sheet's (%1); the document was kept as it is.")
                          .arg(toQString(error.Message)));
    }
}

void LookProof::compare() const
{
    const DocumentTables tables(m_writer);
    std::vector<Difference> differences;
    QStringList widths;
    qint32 tableRow = 0; // the document row of the block's first row in its table
    for (std::size_t block = 0; block < m_blocks.size(); ++block) {
        const bool tableStarts = block == 0 || m_tableOf[block] != m_tableOf[block - 1];
        if (tableStarts)
            tableRow = 0;
        const auto table = tables[m_tableOf[block]];
        const ShownBlock shown = shownBlock({}, m_sheet, m_blocks[block], false);
        if (tableStarts)
            if (const QString width = widthDifference(table, tableColumns(m_sheet, shown)); !width.isEmpty())
                widths << width;
        // A row's place in the table: merged areas from above leave no row of its own.
        std::vector<qint32> documentRow(shown.rows.size(), -1);
        for (std::size_t row = 0; row < shown.rows.size(); ++row)
            if (shown.ownsCells(shown.rows[row]))
                documentRow[row] = tableRow++;
        BlockLooks looks = blockLooks(m_sheet, m_blocks[block]);
        applyConditions(m_workbook, m_sheet, shown, looks);
        for (const auto &[row, column] : representatives(shown, looks)) {
            const DocumentCell arrived = documentCell(table, static_cast<qint32>(column), documentRow[row]);
            const auto what = lookDifferences(looks.at(shown.rows[row], shown.columns[column]), arrived);
            if (!what.isEmpty())
                differences.push_back({shown.rows[row], shown.columns[column], what});
        }
    }
    std::sort(differences.begin(), differences.end(),
              [](const Difference &a, const Difference &b) { return std::pair(a.row, a.column) < std::pair(b.row, b.column); });
    if (!differences.empty() || !widths.isEmpty())
        throw Failure(lookReport(differences, widths));
}

QString LookProof::widthDifference(const Reference<css::text::XTextTable> &table, const std::vector<TableColumn> &columns) const
{
    const auto arrived = shares(documentColumnWidths(table));
    const auto wanted = shares(columns);
    for (std::size_t i = 0; i < arrived.size() && i < wanted.size(); ++i)
        if (std::abs(arrived[i] - wanted[i]) > widthTolerance * wanted[i])
            return QStringLiteral("column %1 is %2 % of its table's width, not %3 %")
                .arg(cellName(0, columns[i].first).chopped(1))
                .arg(arrived[i] * 100, 0, 'f', 1)
                .arg(wanted[i] * 100, 0, 'f', 1);
    return {};
}

std::vector<std::pair<std::size_t, std::size_t>> LookProof::representatives(const ShownBlock &shown, const BlockLooks &looks) const
{
    // The cells that hold something, in one call: a cell without text shows no font.
    const SheetBlock &block = looks.block;
    const qint64 width = block.lastColumn - block.firstColumn + 1;
    std::vector<bool> filled(looks.lookOf.size(), false);
    const auto range = m_sheet->getCellRangeByPosition(block.firstColumn, block.firstRow, block.lastColumn, block.lastRow);
    const auto content = queried<css::sheet::XCellRangesQuery>(range, "there is no cell range.")
                             ->queryContentCells(css::sheet::CellFlags::VALUE | css::sheet::CellFlags::DATETIME
                                                 | css::sheet::CellFlags::STRING | css::sheet::CellFlags::FORMULA);
    for (const auto &part : content->getRangeAddresses())
        for (qint32 row = part.StartRow; row <= part.EndRow; ++row)
            std::fill_n(filled.begin() + (row - block.firstRow) * width + part.StartColumn - block.firstColumn,
                        part.EndColumn - part.StartColumn + 1, true);
    // For each look, its first and its last cell that holds something, and its first and last empty one.
    constexpr std::pair<std::size_t, std::size_t> none{SIZE_MAX, SIZE_MAX};
    std::vector<std::array<std::pair<std::size_t, std::size_t>, 4>> cells(looks.looks.size(), {none, none, none, none});
    for (std::size_t row = 0; row < shown.rows.size(); ++row) {
        const qint32 sheetRow = shown.rows[row];
        // Only rows whose cells stand in the sheet's columns: no merged area on them.
        if (std::any_of(shown.merged.begin(), shown.merged.end(),
                        [&](const auto &area) { return area.StartRow <= sheetRow && sheetRow <= area.EndRow; }))
            continue;
        for (std::size_t column = 0; column < shown.columns.size(); ++column) {
            const qint64 at = (sheetRow - block.firstRow) * width + shown.columns[column] - block.firstColumn;
            auto &found = cells[static_cast<std::size_t>(looks.lookOf[at])];
            const std::size_t kind = filled[at] ? 0 : 2;
            if (found[kind] == none)
                found[kind] = {row, column};
            found[kind + 1] = {row, column};
        }
    }
    std::vector<std::pair<std::size_t, std::size_t>> result;
    for (const auto &found : cells)
        for (const std::size_t kind : {0, 2}) {
            if (found[kind] != none)
                result.push_back(found[kind]);
            if (found[kind + 1] != found[kind])
                result.push_back(found[kind + 1]);
        }
    return result;
}

} // namespace tablornis
