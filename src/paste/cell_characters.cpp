#include "paste/cell_characters.h"

#include "office/document_calls.h"
#include "office/office_ref.h"

#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>

#include <algorithm>
#include <map>

namespace tablornis {

using css::uno::Reference;

namespace {

// Whether the import leaves a character of the text without its cell's look:
// one beyond Basic Latin (of another script, or of none, as "€"), or white
// space that the copy carries as a mark of no script.
bool lookSplitByImport(const QString &text)
{
    if (text.isEmpty())
        return false;
    if (text.front() == QLatin1Char(' ') || text.back() == QLatin1Char(' ') || text.contains(QLatin1Char('\t'))
        || text.contains(QLatin1String("  ")) || text.contains(QLatin1String(" \n")) || text.contains(QLatin1String("\n ")))
        return true;
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; });
}

// Where each shown cell stands in the pasted table: rows that merged areas
// cover wholly, and cells they cover, have none. Below its first row a merged
// area still takes one place in each row it crosses, at its first shown
// column: the table keeps a covered cell there.
struct TablePlaces {
    std::vector<qint32> rows;    // for each shown row, -1 for none
    std::vector<qint32> columns; // for each shown cell, row by row, -1 for none
};

TablePlaces tablePlaces(const ShownBlock &shown)
{
    TablePlaces places{std::vector<qint32>(shown.rows.size(), -1), std::vector<qint32>(shown.texts.size(), -1)};
    qint32 tableRow = 0;
    for (std::size_t row = 0; row < shown.rows.size(); ++row) {
        if (!shown.ownsCells(shown.rows[row]))
            continue;
        places.rows[row] = tableRow++;
        const qint32 sheetRow = shown.rows[row];
        std::vector<bool> crossed(shown.merged.size(), false);
        qint32 tableColumn = 0;
        for (std::size_t column = 0; column < shown.columns.size(); ++column) {
            const qint32 sheetColumn = shown.columns[column];
            if (!shown.covered(sheetRow, sheetColumn)) {
                places.columns[row * shown.columns.size() + column] = tableColumn++;
                continue;
            }
            for (std::size_t area = 0; area < shown.merged.size(); ++area) {
                const auto &merged = shown.merged[area];
                if (!crossed[area] && merged.StartRow < sheetRow && sheetRow <= merged.EndRow
                    && merged.StartColumn <= sheetColumn && sheetColumn <= merged.EndColumn) {
                    crossed[area] = true;
                    ++tableColumn;
                }
            }
        }
    }
    return places;
}

// Makes a run of `length` characters from where the cursor stands its selection.
void select(const Reference<css::text::XTextCursor> &cursor, sal_Int32 length)
{
    for (; length > 0; length -= SAL_MAX_INT16)
        cursor->goRight(static_cast<sal_Int16>(std::min<sal_Int32>(length, SAL_MAX_INT16)), true);
}

} // namespace

const css::uno::Sequence<rtl::OUString> &characterLookNames()
{
    static const auto names = propertyNames(
        {"CharFontName", "CharFontNameAsian", "CharFontNameComplex", "CharHeight", "CharHeightAsian", "CharHeightComplex",
         "CharWeight", "CharWeightAsian", "CharWeightComplex", "CharPosture", "CharPostureAsian", "CharPostureComplex"},
        {"CharUnderline", "CharStrikeout", "CharColor"});
    return names;
}

std::vector<CellCharacters> cellCharacters(const Reference<css::sheet::XSpreadsheet> &sheet, const ShownBlock &shown,
                                           const BlockLooks &looks)
{
    const TablePlaces places = tablePlaces(shown);
    const std::size_t width = shown.columns.size();
    std::vector<CellCharacters> result;
    // Texts of several looks, part by part.
    std::vector<bool> done(shown.texts.size(), false);
    for (const auto &[sheetRow, sheetColumn] : formattedCells(sheet, looks.block)) {
        const auto row = std::find(shown.rows.begin(), shown.rows.end(), sheetRow);
        const auto column = std::find(shown.columns.begin(), shown.columns.end(), sheetColumn);
        if (row == shown.rows.end() || column == shown.columns.end())
            continue;
        const std::size_t at = std::size_t(row - shown.rows.begin()) * width + std::size_t(column - shown.columns.begin());
        const qint32 tableRow = places.rows[std::size_t(row - shown.rows.begin())];
        if (tableRow < 0 || places.columns[at] < 0)
            continue;
        auto runs = runsOf(sheet->getCellByPosition(sheetColumn, sheetRow), characterLookNames());
        if (runs.size() < 2 && !lookSplitByImport(shown.texts[at]))
            continue;
        done[at] = true;
        result.push_back({tableRow, places.columns[at], tableRow, places.columns[at], std::move(runs)});
    }
    // Texts that the import splits by script, each cell whole in its group's
    // look; the cells of one look side by side in a row, and such rows one
    // below the other, are one rectangle where no merged area is in the way.
    std::map<std::size_t, css::uno::Sequence<css::uno::Any>> groupLooks;
    const bool rectangles = shown.merged.empty();
    std::vector<CellCharacters> rowAbove; // the rectangles that end on the row above
    for (std::size_t row = 0; row < shown.rows.size(); ++row) {
        std::vector<CellCharacters> rowHere;
        for (std::size_t column = 0; column < width; ++column) {
            const std::size_t at = row * width + column;
            if (done[at] || places.rows[row] < 0 || places.columns[at] < 0 || !lookSplitByImport(shown.texts[at]))
                continue;
            const std::size_t group = std::size_t(&looks.at(shown.rows[row], shown.columns[column]) - looks.looks.data());
            auto [known, added] = groupLooks.try_emplace(group);
            if (added)
                known->second = queried<css::beans::XMultiPropertySet>(
                                    sheet->getCellByPosition(shown.columns[column], shown.rows[row]), "there is no cell.")
                                    ->getPropertyValues(characterLookNames());
            const qint32 tableColumn = places.columns[at];
            if (rectangles && !rowHere.empty() && rowHere.back().lastColumn + 1 == tableColumn
                && rowHere.back().runs.front().values == known->second)
                rowHere.back().lastColumn = tableColumn;
            else
                rowHere.push_back({places.rows[row], tableColumn, places.rows[row], tableColumn, {{0, known->second}}});
        }
        const auto sameColumns = [](const CellCharacters &a, const CellCharacters &b) {
            return a.column == b.column && a.lastColumn == b.lastColumn && a.runs.front().values == b.runs.front().values;
        };
        if (rectangles && !rowHere.empty() && rowHere.size() == rowAbove.size()
            && rowAbove.front().lastRow + 1 == places.rows[row]
            && std::equal(rowHere.begin(), rowHere.end(), rowAbove.begin(), sameColumns)) {
            for (auto &rectangle : rowAbove)
                rectangle.lastRow = places.rows[row];
            continue;
        }
        result.insert(result.end(), rowAbove.begin(), rowAbove.end());
        rowAbove = std::move(rowHere);
    }
    result.insert(result.end(), rowAbove.begin(), rowAbove.end());
    return result;
}

void setCellCharacters(const Reference<css::lang::XComponent> &writer, const std::vector<CellCharacters> &cells)
{
    if (cells.empty())
        return;
    const auto last = lastTableOf(writer);
    if (!last.is())
        return;
    const auto table = queried<css::table::XCellRange>(last, "the text document has no tables.");
    withoutUndo(writer, [&] {
        for (const CellCharacters &each : cells) {
            if (each.runs.size() == 1 && (each.lastRow > each.row || each.lastColumn > each.column)) {
                // A range of cells takes its properties one at a time.
                const auto range = queried<css::beans::XPropertySet>(
                    table->getCellRangeByPosition(each.column, each.row, each.lastColumn, each.lastRow), "the table has no cells.");
                for (sal_Int32 i = 0; i < characterLookNames().getLength(); ++i)
                    range->setPropertyValue(characterLookNames()[i], each.runs.front().values[i]);
                continue;
            }
            const auto text = queried<css::text::XText>(table->getCellByPosition(each.column, each.row), "the table has no cells.");
            const auto cursor = text->createTextCursor();
            cursor->gotoStart(false);
            for (std::size_t run = 0; run < each.runs.size(); ++run) {
                if (run + 1 == each.runs.size())
                    cursor->gotoEnd(true);
                else
                    select(cursor, each.runs[run].length);
                queried<css::beans::XMultiPropertySet>(cursor, "the table has no cells.")
                    ->setPropertyValues(characterLookNames(), each.runs[run].values);
                cursor->collapseToEnd();
            }
        }
    });
}

} // namespace tablornis
