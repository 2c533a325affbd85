/*
 * Checks that a text document holds what was pasted from a sheet, either as tables or as one
 * picture per block, and throws a Failure naming sheet rows counted from 1. proveTables maps each
 * block to its table with joinedTables and walks the document's tables in order. A block index
 * shared across tables advances through the blocks each table holds, and each shown row that owns
 * cells is matched against the next table row. provePictures reads each block's texts and asks the
 * drawing of its picture whether each single-line text appears.
 */
#include "proof/paste_proof.h"

#include "proof/drawn_texts.h"
#include "proof/table_texts.h"
#include "reports/plain_reports.h"
#include "office/document_calls.h"
#include "office/office_ref.h"
#include "office/uno_runtime.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextGraphicObjectsSupplier.hpp>
#include <com/sun/star/text/XTextTable.hpp>

#include <algorithm>

namespace tablornis {

using css::uno::Reference;

namespace {

// Each row once, top to bottom.
std::vector<qint64> ordered(std::vector<qint64> rows)
{
    // Sorting puts equal rows side by side, which std::unique needs in order to drop repeats: {7,
    // 3, 7} becomes {3, 7}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Whether a table's row holds the cells, each text in its own cell. Merged
// areas over hidden columns leave empty cells at the end of rows.
bool holds(const std::vector<QString> &row, const std::vector<QString> &cells)
{
    // The row may be longer than the cells but never shorter, and any extra cells must be empty:
    // {"a", "b", ""} holds {"a", "b"}, while {"a", "x"} and {"a", "b", "c"} do not.
    return row.size() >= cells.size() && std::equal(cells.begin(), cells.end(), row.begin())
        && std::all_of(row.begin() + qsizetype(cells.size()), row.end(), [](const QString &text) { return text.isEmpty(); });
}

} // namespace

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
    // joinedTables numbers tables from 0 without gaps, so the last block's table plus one is how
    // many tables there should be; back() needs at least one block.
    const auto expected = static_cast<sal_Int32>(tableOf.back() + 1);
    if (tables->getCount() != expected)
        throw Failure(unjoinedReport(tables->getCount(), expected));
    // Rows are counted in the first band, columns over the bands.
    qint64 rowsArrived = 0, rowsShown = 0, columnsArrived = 0, columnsShown = 0;
    std::vector<qint64> differing; // rows of the sheet, counted from 1
    std::size_t block = 0;
    // block is shared across tables: each table's inner loop consumes the blocks mapped to its
    // index and leaves block at the next table's first block.
    for (sal_Int32 index = 0; index < expected; ++index) {
        const auto table = queried<css::text::XTextTable>(tables->getByIndex(index), "the text document has no tables.");
        const auto arrived = tableTexts(table);
        releaseCursors(m_writer);
        // Both flags are read from this table's first block, before the loop below moves block
        // past it.
        const bool firstBand = m_blocks[block].firstColumn == 0;
        const bool bandStarts = block == 0 || m_blocks[block].firstColumn != m_blocks[block - 1].firstColumn;
        std::size_t tableRow = 0;
        std::size_t widestShown = 0, widestArrived = 0;
        for (const auto &row : arrived)
            widestArrived = std::max(widestArrived, row.size());
        for (; block < m_blocks.size() && tableOf[block] == static_cast<std::size_t>(index); ++block) {
            const ShownBlock shownCells = shown(block);
            for (std::size_t row = 0; row < shownCells.rows.size(); ++row) {
                // A row whose every shown column lies under a merged area from an earlier row has
                // no table row, so skipping it keeps tableRow in step with the document.
                if (!shownCells.ownsCells(shownCells.rows[row]))
                    continue;
                const auto cells = shownCells.rowCells(row, false);
                widestShown = std::max(widestShown, cells.size());
                // A missing table row, or a mismatch under both forms of rowCells, marks the sheet
                // row; tableRow still advances, so one bad row does not shift the rows after it.
                if (tableRow >= arrived.size()
                    || (!holds(arrived[tableRow], cells) && !holds(arrived[tableRow], shownCells.rowCells(row, true))))
                    differing.push_back(shownCells.rows[row] + 1);
                ++tableRow;
            }
        }
        if (firstBand) {
            // min stops a table with extra rows from making up for rows missing elsewhere.
            rowsArrived += std::min(arrived.size(), tableRow);
            rowsShown += qint64(tableRow);
        }
        if (bandStarts && !arrived.empty()) {
            // A band's width is counted once, from its first table, and a table wider than shown
            // adds no more than the shown width.
            columnsArrived += qint64(std::min(widestArrived, widestShown));
            columnsShown += qint64(widestShown);
        }
        // Here block - 1 is this table's last block, and lastRow + 2 is the row below it counted
        // from 1: a block ending at row index 9 reports row 11.
        if (arrived.size() > tableRow) // rows too many
            differing.push_back(m_blocks[block - 1].lastRow + 2);
    }
    if (rowsArrived < rowsShown || columnsArrived < columnsShown)
        throw Failure(shortfallReport(rowsArrived, rowsShown, columnsArrived, columnsShown));
    if (!differing.empty())
        throw Failure(differingRowsReport(ordered(differing)));
}

void PasteProof::provePictures(const Reference<css::uno::XComponentContext> &context,
                               const std::vector<rtl::OUString> &pictures) const
{
    const auto graphics = queried<css::text::XTextGraphicObjectsSupplier>(m_writer, "no text document could be created.")
                              ->getGraphicObjects();
    // A picture paste must yield one picture name per block and no table at all.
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
                // A row is searched only up to its first undrawn text: the row is recorded once,
                // and break moves on to the next row.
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
