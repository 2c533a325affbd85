#include "proof/look_proof.h"

#include "proof/look_differences.h"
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

// A cell's name as the sheet writes it: "B12".
QString cellName(qint32 row, qint32 column)
{
    QString letters;
    for (qint32 rest = column + 1; rest > 0; rest = (rest - 1) / 26)
        letters.prepend(QChar(u'A' + (rest - 1) % 26));
    return letters + QString::number(row + 1);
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
