#include "proof/paste_proof.h"

#include "reports/plain_reports.h"
#include "office/document_calls.h"
#include "office/office_ref.h"
#include "office/uno_runtime.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextGraphicObjectsSupplier.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

#include <QtEndian>

#include <algorithm>

namespace tablornis {

using css::uno::Reference;

namespace {

// How many cells a table's row holds; merged cells make rows of different lengths.
qint64 rowLength(const Reference<css::table::XCellRange> &table, qint32 row)
{
    qint64 length = 0;
    try {
        for (;; ++length)
            table->getCellByPosition(static_cast<sal_Int32>(length), row);
    } catch (const css::lang::IndexOutOfBoundsException &) {
    }
    return length;
}

Reference<css::container::XIndexAccess> tablesOf(const Reference<css::lang::XComponent> &writer)
{
    return queried<css::container::XIndexAccess>(
        queried<css::text::XTextTablesSupplier>(writer, "no text document could be created.")->getTextTables(),
        "the text document has no tables.");
}

// Each row once, top to bottom.
std::vector<qint64> ordered(std::vector<qint64> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// A text as a drawing holds it: a count of UTF-16 units, then the units.
QByteArray drawnForm(QStringView text)
{
    QByteArray form(2 + 2 * text.size(), '\0');
    qToLittleEndian<quint16>(static_cast<quint16>(text.size()), form.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text[i].unicode(), form.data() + 2 + 2 * i);
    return form;
}

// The office draws a text that is wider than its cell only as far as the
// cell shows it, and a number in too narrow a column as "###" (or with
// fewer decimals): a cell is drawn as the sheet draws it when the drawing
// holds its text, its beginning, or for a number one of those forms.
class DrawnTexts {
public:
    explicit DrawnTexts(QByteArray drawing) : m_drawing(std::move(drawing))
    {
        for (qsizetype count = 1; count <= 64 && !m_hashes; ++count)
            m_hashes = m_drawing.contains(drawnForm(QString(count, QLatin1Char('#'))));
    }

    bool draws(const QString &text, bool number) const
    {
        if (m_drawing.contains(drawnForm(text)))
            return true;
        if (number && m_hashes)
            return true;
        // Texts that begin as this one does, each with its count before it.
        const QByteArray start = drawnForm(QStringView(text).left(1)).mid(2);
        for (qsizetype at = m_drawing.indexOf(start, 2); at >= 0; at = m_drawing.indexOf(start, at + 1)) {
            const qsizetype count = qFromLittleEndian<quint16>(m_drawing.constData() + at - 2);
            if (count < 1 || count >= text.size() + (number ? 2 : 0) || at + 2 * count > m_drawing.size())
                continue;
            const QString drawn = QString::fromUtf16(reinterpret_cast<const char16_t *>(m_drawing.constData() + at), count);
            if (text.startsWith(drawn) || (number && drawn.size() > 1 && drawn.left(drawn.size() - 1) == text.left(drawn.size() - 1)))
                return true;
        }
        return false;
    }

private:
    QByteArray m_drawing;
    bool m_hashes = false;
};

} // namespace

void appendShownLines(const ShownBlock &block, std::vector<ShownLine> &lines)
{
    for (std::size_t row = 0; row < block.rows.size(); ++row)
        for (std::size_t column = 0; column < block.columns.size(); ++column)
            for (const QString &line : block.text(row, column).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                lines.push_back({line, block.rows[row]});
}

std::vector<qint64> differingRows(const std::vector<ShownLine> &expected, const QStringList &arrived)
{
    std::vector<qint64> rows;
    std::size_t e = 0;
    qsizetype a = 0;
    while (e < expected.size() || a < arrived.size()) {
        if (e >= expected.size()) {
            rows.push_back(expected.empty() ? 1 : expected.back().row + 1);
            break;
        }
        if (a < arrived.size() && expected[e].text == arrived[a]) {
            ++e, ++a;
            continue;
        }
        rows.push_back(expected[e].row + 1);
        if (a + 1 < arrived.size() && arrived[a + 1] == expected[e].text)
            ++a; // a line too many
        else if (e + 1 < expected.size() && a < arrived.size() && expected[e + 1].text == arrived[a])
            ++e; // a line missing
        else
            ++e, ++a;
    }
    return ordered(rows);
}

PasteProof::PasteProof(Reference<css::uno::XInterface> workbook, Reference<css::sheet::XSpreadsheet> sheet,
                       Reference<css::lang::XComponent> writer, const std::vector<SheetBlock> &blocks)
    : m_workbook(std::move(workbook))
    , m_sheet(std::move(sheet))
    , m_writer(std::move(writer))
    , m_blocks(blocks)
{
}

ShownBlock PasteProof::shown(std::size_t block) const
{
    return shownBlock(m_workbook, m_sheet, m_blocks[block], true);
}

void PasteProof::proveTables(qint64 joinedCells) const
{
    const auto tables = tablesOf(m_writer);
    if (tables->getCount() == 0)
        throw Failure(QStringLiteral("no table arrived in the document."));
    const auto tableOf = joinedTables(m_blocks, joinedCells);
    const auto expected = static_cast<sal_Int32>(tableOf.back() + 1);
    if (tables->getCount() != expected)
        throw Failure(unjoinedReport(tables->getCount(), expected));
    // Rows are counted in the first band, columns over the bands.
    qint64 rowsArrived = 0, rowsShown = 0, columnsArrived = 0, columnsShown = 0;
    std::vector<ShownLine> lines;
    std::size_t block = 0;
    for (sal_Int32 index = 0; index < expected; ++index) {
        const auto table = queried<css::text::XTextTable>(tables->getByIndex(index), "the text document has no tables.");
        const auto cells = queried<css::table::XCellRange>(table, "the text document has no tables.");
        const qint64 rows = table->getRows()->getCount();
        const bool firstBand = m_blocks[block].firstColumn == 0;
        const bool bandStarts = block == 0 || m_blocks[block].firstColumn != m_blocks[block - 1].firstColumn;
        qint64 tableRows = 0;
        qint64 bandColumns = 0;
        for (; block < m_blocks.size() && tableOf[block] == static_cast<std::size_t>(index); ++block) {
            const ShownBlock shownCells = shown(block);
            bandColumns = static_cast<qint64>(shownCells.columns.size());
            tableRows += std::count_if(shownCells.rows.begin(), shownCells.rows.end(),
                                       [&](qint32 row) { return shownCells.ownsCells(row); });
            appendShownLines(shownCells, lines);
        }
        if (firstBand) {
            rowsArrived += std::min(rows, tableRows);
            rowsShown += tableRows;
        }
        if (bandStarts && rows > 0) {
            const qint64 widest = std::max(rowLength(cells, 0), rowLength(cells, static_cast<qint32>(rows - 1)));
            columnsArrived += std::min(widest, bandColumns);
            columnsShown += bandColumns;
        }
    }
    if (rowsArrived < rowsShown || columnsArrived < columnsShown)
        throw Failure(shortfallReport(rowsArrived, rowsShown, columnsArrived, columnsShown));
    if (const auto differing = differingRows(lines, documentLines(m_writer)); !differing.empty())
        throw Failure(differingRowsReport(differing));
}

void PasteProof::provePictures(const Reference<css::uno::XComponentContext> &context,
                               const std::vector<rtl::OUString> &pictures) const
{
    const auto graphics = queried<css::text::XTextGraphicObjectsSupplier>(m_writer, "no text document could be created.")
                              ->getGraphicObjects();
    if (pictures.size() != m_blocks.size() || tablesOf(m_writer)->getCount() > 0)
        throw Failure(QStringLiteral("no picture of the cells arrived in the document."));
    std::vector<qint64> undrawn; // rows of the sheet, counted from 1
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        const ShownBlock cells = shown(i);
        if (cells.rows.empty())
            continue;
        const auto graphic = queried<css::beans::XPropertySet>(graphics->getByName(pictures[i]), "no picture arrived.")
                                 ->getPropertyValue("Graphic")
                                 .get<Reference<css::graphic::XGraphic>>();
        const DrawnTexts drawn(pictureDrawing(context, graphic));
        for (std::size_t row = 0; row < cells.rows.size(); ++row)
            for (std::size_t column = 0; column < cells.columns.size(); ++column) {
                const QString &text = cells.text(row, column);
                // A text of several lines is drawn line by line.
                if (!text.isEmpty() && !text.contains(QLatin1Char('\n'))
                    && !drawn.draws(text, cells.numbers[row * cells.columns.size() + column])) {
                    undrawn.push_back(cells.rows[row] + 1);
                    break;
                }
            }
    }
    if (!undrawn.empty())
        throw Failure(undrawnRowsReport(ordered(undrawn)));
}

} // namespace tablornis
