#include "proof/look_proof.h"

#include "proof/column_widths.h"
#include "proof/conditional_looks.h"
#include "proof/document_xml.h"
#include "proof/look_differences.h"
#include "proof/table_looks.h"
#include "proof/text_runs.h"
#include "office/uno_runtime.h"
#include "platform/failure.h"

#include <com/sun/star/lang/DisposedException.hpp>

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <map>

namespace tablornis {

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


// The first differences by the cells' order in the sheet, and how many there are.
class Differences {
public:
    void add(qint32 row, qint32 column, const QStringList &what)
    {
        ++m_count;
        m_first.emplace(std::pair(row, column), what);
        if (m_first.size() > namedCells)
            m_first.erase(std::prev(m_first.end()));
    }
    const std::map<std::pair<qint32, qint32>, QStringList> &first() const { return m_first; }
    qint64 count() const { return m_count; }

private:
    std::map<std::pair<qint32, qint32>, QStringList> m_first;
    qint64 m_count = 0;
};

// How a table's column widths differ from the sheet's `columns`, or empty.
// A table whose columns the import made otherwise than the sheet's (around
// hidden columns under merged areas) is left to the proof of the texts.
QString widthDifference(const std::vector<double> &table, const std::vector<TableColumn> &columns)
{
    const auto arrived = shares(table);
    const auto wanted = shares(columns);
    if (arrived.size() != wanted.size())
        return {};
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (std::abs(arrived[i] - wanted[i]) > widthTolerance * wanted[i])
            return QStringLiteral("column %1 is %2 % of its table's width, not %3 %")
                .arg(cellName(0, columns[i].first).chopped(1))
                .arg(arrived[i] * 100, 0, 'f', 1)
                .arg(wanted[i] * 100, 0, 'f', 1);
    return {};
}

// The parts of the block's texts of several looks, by their cell.
std::map<std::pair<qint32, qint32>, std::vector<ShownRun>> shownRuns(const Reference<css::sheet::XSpreadsheet> &sheet,
                                                                       const BlockLooks &looks)
{
    std::map<std::pair<qint32, qint32>, std::vector<ShownRun>> result;
    const auto names = propertyNames(characterProperties);
    for (const auto &[row, column] : formattedCells(sheet, looks.block)) {
        const auto runs = runsOf(sheet->getCellByPosition(column, row), names);
        if (runs.size() < 2)
            continue;
        auto &shown = result[{row, column}];
        for (const CharacterRun &run : runs) {
            shown.push_back({run.length, looks.at(row, column)});
            takeCharacters(shown.back().characters, run.values);
        }
    }
    return result;
}

QString lookReport(const Differences &differences, const QStringList &widths)
{
    QStringList parts;
    for (const auto &[cell, what] : differences.first())
        parts << cellName(cell.first, cell.second) + QStringLiteral(" (") + what.join(QStringLiteral(", ")) + QLatin1Char(')');
    QString report;
    if (!parts.isEmpty()) {
        report = QStringLiteral("the document does not show the look of ") + (parts.size() == 1 ? QStringLiteral("cell ") : QStringLiteral("cells "))
            + parts.join(QStringLiteral(", "));
        if (differences.count() > qint64(namedCells))
            report += QStringLiteral(" and %1 more").arg(QLocale(QLocale::English).toString(differences.count() - qint64(namedCells)));
    }
    if (!widths.isEmpty())
        report += (report.isEmpty() ? QStringLiteral("the document's ") : QStringLiteral("; its ")) + widths.join(QStringLiteral(", "));
    return report + QStringLiteral(" as the sheet shows them; it was kept as it is.");
}

} // namespace


LookProof::LookProof(Reference<css::uno::XComponentContext> context, Reference<css::uno::XInterface> workbook, Reference<css::sheet::XSpreadsheet> sheet,
                     Reference<css::lang::XComponent> writer, const std::vector<SheetBlock> &blocks, std::vector<std::size_t> tableOf)
    : m_context(std::move(context))
    , m_workbook(std::move(workbook))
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
    DocumentXml copy(m_context, m_writer);
    DocumentTables tables(copy.file());
    Differences differences;
    QStringList widths;
    std::size_t entered = 0; // the document's tables entered so far, in order
    std::vector<DocumentCell> cells;
    for (std::size_t block = 0; block < m_blocks.size(); ++block) {
        const bool tableStarts = entered <= m_tableOf[block];
        for (; entered <= m_tableOf[block]; ++entered)
            if (!tables.nextTable())
                throw Failure(QStringLiteral("no table arrived in the document."));
        const ShownBlock shown = shownBlock({}, m_sheet, m_blocks[block], false);
        if (tableStarts)
            if (const QString width = widthDifference(tables.columnWidths(), tableColumns(m_sheet, shown)); !width.isEmpty())
                widths << width;
        BlockLooks looks = blockLooks(m_sheet, m_blocks[block]);
        applyConditions(m_workbook, m_sheet, shown, looks);
        const auto runs = shownRuns(m_sheet, looks);
        for (const qint32 row : shown.rows) {
            // Merged areas from above leave a row no row of its own, and cover cells of others.
            if (!shown.ownsCells(row))
                continue;
            if (!tables.nextRow(cells))
                break; // a table short of rows is the proof of the texts' to report
            std::size_t at = 0;
            for (const qint32 column : shown.columns) {
                if (shown.covered(row, column))
                    continue;
                if (at == cells.size())
                    break;
                const auto cellRuns = runs.find({row, column});
                const auto what = lookDifferences(looks.at(row, column), cells[at++],
                                                  cellRuns == runs.end() ? std::vector<ShownRun>() : cellRuns->second);
                if (!what.isEmpty())
                    differences.add(row, column, what);
            }
        }
    }
    if (differences.count() > 0 || !widths.isEmpty())
        throw Failure(lookReport(differences, widths));
}

} // namespace tablornis
