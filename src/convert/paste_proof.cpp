/*
 * Proves after a paste that the text document holds what the sheet shows in the copied blocks. For
 * a table paste, it checks the count of tables, compares the rows and columns that arrived with
 * those shown, and compares the texts of each block's first and last shown rows. For a picture
 * paste, it requires one picture per block and no table, and checks that each text of those rows
 * is drawn. Visible cells come from the sheet's own query, so hidden rows and columns are left out
 * of every count, and any shortfall is thrown as a Failure naming the rows concerned.
 */
#include "convert/sheet_transfer.h"

#include "convert/plain_reports.h"
#include "office/document_calls.h"
#include "office/office_ref.h"
#include "office/uno_runtime.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextGraphicObjectsSupplier.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

#include <QRegularExpression>

namespace tablornis {

using css::uno::Reference;

namespace {

// What of a block the office copies: its shown rows and columns.
struct ShownCells {
    qint64 rows = 0;
    qint64 columns = 0;
    qint32 firstRow = 0;
    // Starts above no row, so a block with no visible cells keeps firstRow above lastRow; callers
    // test rows for zero instead.
    qint32 lastRow = -1;
    std::vector<qint32> columnList;
};

ShownCells shownCells(const Reference<css::sheet::XSpreadsheet> &sheet, const SheetBlock &block)
{
    const auto range = sheet->getCellRangeByPosition(block.firstColumn, block.firstRow, block.lastColumn, block.lastRow);
    const auto visible = queried<css::sheet::XCellRangesQuery>(range, "there is no cell range.")->queryVisibleCells();
    std::vector<std::pair<qint64, qint64>> rows;
    std::vector<std::pair<qint64, qint64>> columns;
    ShownCells shown;
    // Set one past the block's last row so the first visible range lowers it.
    shown.firstRow = block.lastRow + 1;
    for (const auto &address : visible->getRangeAddresses()) {
        rows.emplace_back(address.StartRow, address.EndRow);
        columns.emplace_back(address.StartColumn, address.EndColumn);
        shown.firstRow = std::min(shown.firstRow, address.StartRow);
        shown.lastRow = std::max(shown.lastRow, address.EndRow);
    }
    // The counts come from coveredCount over the spans of all visible ranges, while columnList
    // keeps, from left to right, each block column that lies in any range.
    shown.rows = coveredCount(rows);
    shown.columns = coveredCount(columns);
    for (qint32 column = block.firstColumn; column <= block.lastColumn; ++column)
        if (std::any_of(columns.begin(), columns.end(), [&](const auto &c) { return c.first <= column && column <= c.second; }))
            shown.columnList.push_back(column);
    return shown;
}

QString textOfCell(const Reference<css::table::XCell> &cell)
{
    return toQString(queried<css::text::XText>(cell, "the cell has no text.")->getString());
}

// The texts a user reads in a row of the sheet.
std::vector<QString> sheetRow(const Reference<css::sheet::XSpreadsheet> &sheet, const ShownCells &shown, qint32 row)
{
    std::vector<QString> texts;
    for (const qint32 column : shown.columnList)
        texts.push_back(textOfCell(sheet->getCellByPosition(column, row)));
    return texts;
}

// The texts of a table's row; merged cells make rows of different lengths.
std::vector<QString> tableRow(const Reference<css::table::XCellRange> &table, qint32 row)
{
    std::vector<QString> texts;
    try {
        // Cells are read until the table refuses the position. That exception marks the end of the
        // row, not a fault, so a row with merged cells simply comes back shorter.
        for (sal_Int32 column = 0;; ++column)
            texts.push_back(textOfCell(table->getCellByPosition(column, row)));
    } catch (const css::lang::IndexOutOfBoundsException &) {
    }
    return texts;
}

// The texts that are not empty, without white space, which the paste may
// break into lines and paragraphs of its own.
QStringList squeezed(const std::vector<QString> &texts)
{
    QStringList result;
    for (QString text : texts) {
        // For example, {"1 234", "", "b\nc"} gives ["1234", "bc"], so empty cells drop out and
        // spacing or line breaks the paste adds do not count as a difference.
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        if (!text.isEmpty())
            result << text;
    }
    return result;
}

} // namespace

void SheetTransfer::provePasted(int format)
{
    // A metafile paste arrives as pictures; any other format arrives as tables.
    if (format == metafileFormat)
        provePictures();
    else
        proveTables();
}

void SheetTransfer::proveTables()
{
    const auto &blocks = m_blockPaste.blocks();
    const auto tables = queried<css::container::XIndexAccess>(
        queried<css::text::XTextTablesSupplier>(m_writer, "no text document could be created.")->getTextTables(),
        "the text document has no tables.");
    if (tables->getCount() == 0)
        throw Failure(QStringLiteral("no table arrived in the document."));
    const auto tableOf = m_blockPaste.tables();
    // tables() gives each block the index of its table, in rising order, so the last block's index
    // plus one is the number of tables expected.
    const auto expected = static_cast<sal_Int32>(tableOf.back() + 1);
    if (tables->getCount() != expected)
        throw Failure(unjoinedReport(tables->getCount(), expected));
    // Rows are counted in the first band, columns over the bands.
    qint64 rowsArrived = 0, rowsShown = 0, columnsArrived = 0, columnsShown = 0;
    std::vector<qint64> differing; // rows of the sheet, counted from 1
    std::size_t block = 0;
    for (sal_Int32 index = 0; index < expected; ++index) {
        const auto table = queried<css::text::XTextTable>(tables->getByIndex(index), "the text document has no tables.");
        const auto cells = queried<css::table::XCellRange>(table, "the text document has no tables.");
        const qint64 rows = table->getRows()->getCount();
        // Blocks at column 0 form the first band, whose rows are summed. A new band starts where a
        // block's first column differs from the one before, and only there are its columns summed.
        const bool firstBand = blocks[block].firstColumn == 0;
        const bool bandStarts = block == 0 || blocks[block].firstColumn != blocks[block - 1].firstColumn;
        qint64 widest = 0;
        qint64 tableRows = 0;
        qint64 bandColumns = 0;
        // The blocks of this table are stacked in it, and tableRows is the table row where the
        // current block's shown rows begin.
        for (; block < blocks.size() && tableOf[block] == static_cast<std::size_t>(index); ++block) {
            const ShownCells shown = shownCells(m_copySheet, blocks[block]);
            bandColumns = shown.columns;
            if (shown.rows > 0)
                for (const auto &[tableIndex, sheetIndex] : {std::pair{tableRows, shown.firstRow},
                                                             std::pair{tableRows + shown.rows - 1, shown.lastRow}}) {
                    // A row past the table's end is left to the count check below.
                    if (tableIndex >= rows)
                        continue;
                    const auto arrived = tableRow(cells, static_cast<qint32>(tableIndex));
                    widest = std::max<qint64>(widest, static_cast<qint64>(arrived.size()));
                    // A row is recorded once, counted from 1.
                    if (squeezed(arrived) != squeezed(sheetRow(m_copySheet, shown, sheetIndex))
                        && std::find(differing.begin(), differing.end(), sheetIndex + 1) == differing.end())
                        differing.push_back(sheetIndex + 1);
                }
            tableRows += shown.rows;
        }
        if (firstBand) {
            // A table short of rows adds only what arrived; for example, 5 table rows for 7 shown
            // rows adds 5 to arrived and 7 to shown.
            rowsArrived += std::min(rows, tableRows);
            rowsShown += tableRows;
        }
        if (bandStarts) {
            // The widest checked row stands for the columns that arrived, capped at the band's
            // shown columns.
            columnsArrived += std::min(widest, bandColumns);
            columnsShown += bandColumns;
        }
    }
    // A shortfall is reported first; differing texts are reported only when every row and column
    // arrived.
    if (rowsArrived < rowsShown || columnsArrived < columnsShown)
        throw Failure(shortfallReport(rowsArrived, rowsShown, columnsArrived, columnsShown));
    if (!differing.empty())
        throw Failure(differingRowsReport(differing));
}

void SheetTransfer::provePictures()
{
    const auto &blocks = m_blockPaste.blocks();
    const auto &pictures = m_blockPaste.pictures();
    const auto tables = queried<css::container::XIndexAccess>(
        queried<css::text::XTextTablesSupplier>(m_writer, "no text document could be created.")->getTextTables(),
        "the text document has no tables.");
    const auto graphics = queried<css::text::XTextGraphicObjectsSupplier>(m_writer, "no text document could be created.")
                              ->getGraphicObjects();
    // Each block needs its own picture, and any table means the paste was not taken as pictures.
    if (pictures.size() != blocks.size() || tables->getCount() > 0)
        throw Failure(QStringLiteral("no picture of the cells arrived in the document."));
    std::vector<qint64> undrawn; // rows of the sheet, counted from 1
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const ShownCells shown = shownCells(m_copySheet, blocks[i]);
        // A block with no shown rows has nothing to check.
        if (shown.rows == 0)
            continue;
        const auto graphic = queried<css::beans::XPropertySet>(graphics->getByName(pictures[i]), "no picture arrived.")
                                 ->getPropertyValue("Graphic")
                                 .get<Reference<css::graphic::XGraphic>>();
        const QByteArray drawing = pictureDrawing(m_connection.context(), graphic);
        // As with tables, only the first and last shown rows are checked.
        for (const qint32 row : {shown.firstRow, shown.lastRow}) {
            // A text of several lines is drawn line by line.
            for (const QString &text : sheetRow(m_copySheet, shown, row))
                if (!text.isEmpty() && !text.contains(QLatin1Char('\n')) && !drawsText(drawing, text)) {
                    // Rows are added in order, so comparing with the last entry keeps a row from
                    // being listed twice in a row, as when firstRow equals lastRow or several
                    // texts of one row are missing.
                    if (undrawn.empty() || undrawn.back() != row + 1)
                        undrawn.push_back(row + 1);
                }
        }
    }
    if (!undrawn.empty())
        throw Failure(undrawnRowsReport(undrawn));
}

} // namespace tablornis
