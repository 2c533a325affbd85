/*
 * Reads, compares and rewrites formula results over a sheet's used area. holdsFormulas and
 * truthValuesShownAsNumbers tell SourceWorkbook::show whether a sheet needs a scratch copy.
 * resultsWorkedOutAgain reads every formula result the office shows, keyed by cell, and keeps the
 * stored values that differ from it. keepResultsOnly then writes plain values over the copy's
 * formulas: stored values where the office differed, error texts at the right, and the logical
 * format where truth values showed as numbers. Reads come from the original sheet and writes go to
 * the copy at the same addresses.
 */
#include "transfer/stored_results.h"

#include "office/office_ref.h"
#include "office/uno_runtime.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/chart2/data/XDataProvider.hpp>
#include <com/sun/star/chart2/data/XTextualDataSequence.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XNumberFormatTypes.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/util/XProtectable.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace tablornis {

using css::uno::Reference;

namespace {

Reference<css::sheet::XCellRangesQuery> area(const Reference<css::sheet::XSpreadsheet> &sheet, qint32 endRow, qint32 endColumn)
{
    // The area from A1 to the given end, as an object that can be queried for its content and
    // formula cells.
    return queried<css::sheet::XCellRangesQuery>(sheet->getCellRangeByPosition(0, 0, endColumn, endRow),
                                                 "there is no cell range.");
}

Reference<css::table::XCellRange> rangeAt(const Reference<css::sheet::XSpreadsheet> &sheet,
                                          const css::table::CellRangeAddress &address)
{
    // The given sheet decides where the range lies; the address's Sheet field is not used.
    return sheet->getCellRangeByPosition(address.StartColumn, address.StartRow, address.EndColumn, address.EndRow);
}

// An error's text, at the right where the cell aligns by its content, as
// the sheet shows errors.
void writeError(const Reference<css::table::XCell> &cell, const rtl::OUString &text)
{
    const auto look = queried<css::beans::XPropertySet>(cell, "there is no cell.");
    // Only the standard alignment is changed; an alignment set on the cell stays as it is.
    if (look->getPropertyValue("HoriJustify").get<css::table::CellHoriJustify>() == css::table::CellHoriJustify_STANDARD)
        look->setPropertyValue("HoriJustify", css::uno::Any(css::table::CellHoriJustify_RIGHT));
    queried<css::text::XText>(cell, "there is no cell.")->setString(text);
}

qint64 keyOf(qint64 row, qint64 column)
{
    // The column takes the low 16 bits and the row lies above it: row 3, column 2 gives 3 × 65536
    // + 2 = 196610.
    return (row << 16) | column;
}

// What the sheet shows for a formula: a number (or truth value), a text, or an error.
struct LoadedResult {
    StoredValue::Kind kind;
    double number = 0;
    rtl::OUString text;
};

// The results of the area's formulas of one type, by cell: numbers and texts
// read in bulk, errors only named.
void readResults(const Reference<css::sheet::XSpreadsheet> &sheet, const Reference<css::sheet::XCellRangesQuery> &formulas,
                 sal_Int32 type, std::unordered_map<qint64, LoadedResult> &results)
{
    using Kind = StoredValue::Kind;
    // VALUE results are read as numbers, STRING results as texts, and any other type as an error.
    const Kind kind = type == css::sheet::FormulaResult::VALUE ? Kind::Number
        : type == css::sheet::FormulaResult::STRING            ? Kind::Text
                                                               : Kind::Error;
    // The office returns one address per block of such cells. Error cells get no data array; their
    // text is read later, and only where it is needed.
    for (const auto &address : formulas->queryFormulaCells(type)->getRangeAddresses()) {
        css::uno::Sequence<css::uno::Sequence<css::uno::Any>> data;
        if (kind != Kind::Error)
            data = queried<css::sheet::XCellRangeData>(rangeAt(sheet, address), "there is no cell range.")->getDataArray();
        for (sal_Int32 row = 0; row <= address.EndRow - address.StartRow; ++row)
            for (sal_Int32 column = 0; column <= address.EndColumn - address.StartColumn; ++column) {
                LoadedResult result{kind, 0, {}};
                // The bounds check keeps a short array from being read past its end; such a cell
                // keeps 0 or an empty text.
                if (kind != Kind::Error && row < data.getLength() && column < data[row].getLength())
                    kind == Kind::Number ? void(data[row][column] >>= result.number) : void(data[row][column] >>= result.text);
                results[keyOf(address.StartRow + row, address.StartColumn + column)] = result;
            }
    }
}

bool sameNumber(double a, double b)
{
    // The tolerance is relative, 1e-14 of the larger magnitude but never less than 1e-14. So 1e6
    // and 1e6 + 1e-9 differ by 1e-9 ≤ 1e-8 and count as the same, while 0 and 1e-13 differ by more
    // than 1e-14 and do not.
    return std::abs(a - b) <= 1e-14 * std::max({1.0, std::abs(a), std::abs(b)});
}

} // namespace

bool holdsFormulas(const Reference<css::sheet::XSpreadsheet> &sheet, qint32 endRow, qint32 endColumn)
{
    // True as soon as one formula cell lies in the area.
    return area(sheet, endRow, endColumn)->queryContentCells(css::sheet::CellFlags::FORMULA)->getRangeAddresses().getLength() > 0;
}

std::vector<css::table::CellAddress> truthValuesShownAsNumbers(const Reference<css::uno::XInterface> &workbook,
                                                                const Reference<css::sheet::XSpreadsheet> &sheet,
                                                                qint32 endRow, qint32 endColumn)
{
    // Only formulas with a number result can be truth values the sheet shows as numbers.
    const auto numbers = area(sheet, endRow, endColumn)->queryFormulaCells(css::sheet::FormulaResult::VALUE);
    std::vector<css::table::CellAddress> found;
    // With no such formulas, no data provider is created.
    if (numbers->getRangeAddresses().getLength() == 0)
        return found;
    // The chart data say a formula's result as its type does: a truth value
    // as TRUE or FALSE, in one call for all of them.
    const auto provider = queried<css::chart2::data::XDataProvider>(
        queried<css::lang::XMultiServiceFactory>(workbook, "the file is not open.")
            ->createInstance("com.sun.star.chart2.data.DataProvider"),
        "the sheet's texts cannot be read.");
    for (const auto &address : numbers->getRangeAddresses()) {
        const auto range = rangeAt(sheet, address);
        // The range's absolute name serves as the range representation the data provider expects.
        const auto name = queried<css::beans::XPropertySet>(range, "there is no cell range.")->getPropertyValue("AbsoluteName");
        const auto texts = queried<css::chart2::data::XTextualDataSequence>(
                               provider->createDataSequenceByRangeRepresentation(name.get<rtl::OUString>()),
                               "the sheet's texts cannot be read.")
                               ->getTextualData();
        const qint32 height = address.EndRow - address.StartRow + 1;
        for (sal_Int32 at = 0; at < texts.getLength(); ++at) {
            // TRUE, FALSE or their words in the office's language: letters
            // only, which no number of the General format shows.
            const QString text = toQString(texts[at]);
            if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
                continue;
            // The texts come column by column. In B2:C4, of height 3, entry 4 lies one column and
            // one row past the start, which is C3.
            const css::table::CellAddress cell{address.Sheet, address.StartColumn + at / height, address.StartRow + at % height};
            // A cell that shows something other than the word, such as 1 where the data say TRUE,
            // is a truth value shown as a number.
            if (queried<css::text::XText>(sheet->getCellByPosition(cell.Column, cell.Row), "there is no cell.")->getString() != texts[at])
                found.push_back(cell);
        }
    }
    return found;
}

std::vector<StoredValue> resultsWorkedOutAgain(const Reference<css::sheet::XSpreadsheet> &sheet, qint32 endRow,
                                               qint32 endColumn, const std::vector<StoredValue> &stored)
{
    std::vector<StoredValue> differing;
    // With no stored results nothing can differ, and the sheet is not read.
    if (stored.empty())
        return differing;
    const auto formulas = area(sheet, endRow, endColumn);
    std::unordered_map<qint64, LoadedResult> loaded;
    // Results of all three types go into one map, keyed by cell.
    for (const sal_Int32 type : {css::sheet::FormulaResult::VALUE, css::sheet::FormulaResult::STRING, css::sheet::FormulaResult::ERROR})
        readResults(sheet, formulas, type, loaded);
    for (const StoredValue &value : stored) {
        const auto found = loaded.find(keyOf(value.row, value.column));
        // Stored values outside the used area, or on cells the office holds no formula result for,
        // are passed over.
        if (value.row > endRow || value.column > endColumn || found == loaded.end())
            continue;
        LoadedResult &shown = found->second;
        using Kind = StoredValue::Kind;
        // An error's text is fetched only when the stored value is a text or an error, since only
        // those are compared by text.
        if (shown.kind == Kind::Error && value.kind != Kind::Number && value.kind != Kind::Truth)
            shown.text = queried<css::text::XText>(sheet->getCellByPosition(value.column, value.row), "there is no cell.")->getString();
        // Numbers and truth values match only a shown number within sameNumber. Texts and errors
        // match any shown text by string, so a stored number 2 against a shown text "2" counts as
        // differing.
        const bool same = value.kind == Kind::Number || value.kind == Kind::Truth
            ? shown.kind == Kind::Number && sameNumber(shown.number, value.number)
            : shown.kind != Kind::Number && toQString(shown.text) == value.text;
        if (!same)
            differing.push_back(value);
    }
    return differing;
}

void keepResultsOnly(const Reference<css::sheet::XSpreadsheet> &original, const Reference<css::uno::XInterface> &copyWorkbook,
                     const Reference<css::sheet::XSpreadsheet> &copy, qint32 endRow, qint32 endColumn,
                     const std::vector<css::table::CellAddress> &truthValues, const std::vector<StoredValue> &workedOut)
{
    // A protected sheet takes no values: without a password its copy is
    // opened for them; with one it keeps its formulas.
    const auto protection = queried<css::util::XProtectable>(copy, "there is no sheet.");
    if (protection->isProtected()) {
        try {
            // An empty password is tried. IllegalArgumentException means the sheet has a password,
            // and the copy keeps its formulas with nothing written.
            protection->unprotect({});
        } catch (const css::lang::IllegalArgumentException &) {
            return;
        }
    }
    const auto formulas = area(original, endRow, endColumn);
    std::unordered_map<qint64, const StoredValue *> stored;
    // The worked-out values, indexed by cell, so each formula cell can be checked in one lookup.
    for (const StoredValue &value : workedOut)
        stored[keyOf(value.row, value.column)] = &value;
    // Numbers stay numbers (in the cell's number format) and texts texts; a
    // number or text the office worked out anew is the one the file stored.
    std::unordered_set<qint64> written;
    for (const auto &address :
         formulas->queryFormulaCells(css::sheet::FormulaResult::VALUE | css::sheet::FormulaResult::STRING)->getRangeAddresses()) {
        // The original's results for a whole block are read in one call, then patched in place.
        auto data = queried<css::sheet::XCellRangeData>(rangeAt(original, address), "there is no cell range.")->getDataArray();
        // With nothing worked out again, the block is written back unchanged.
        for (sal_Int32 row = 0; row < data.getLength() && !stored.empty(); ++row)
            for (sal_Int32 column = 0; column < data[row].getLength(); ++column) {
                const qint64 key = keyOf(address.StartRow + row, address.StartColumn + column);
                const auto found = stored.find(key);
                // A stored error is not written here; the last loop writes its text.
                if (found == stored.end() || found->second->kind == StoredValue::Kind::Error)
                    continue;
                const StoredValue &value = *found->second;
                data[row][column] = value.kind == StoredValue::Kind::Text ? css::uno::Any(toOUString(value.text))
                                                                          : css::uno::Any(value.number);
                written.insert(key);
            }
        // Writing the array over the copy's block puts plain values where its formulas were.
        queried<css::sheet::XCellRangeData>(rangeAt(copy, address), "there is no cell range.")->setDataArray(data);
    }
    // An error value has no plain form: its text, where the sheet shows
    // errors, at the right.
    for (const auto &address : formulas->queryFormulaCells(css::sheet::FormulaResult::ERROR)->getRangeAddresses())
        for (qint32 row = address.StartRow; row <= address.EndRow; ++row)
            for (qint32 column = address.StartColumn; column <= address.EndColumn; ++column)
                if (!stored.count(keyOf(row, column)))
                    writeError(copy->getCellByPosition(column, row),
                               queried<css::text::XText>(original->getCellByPosition(column, row), "there is no cell.")->getString());
    // Without truth values or worked-out values, no number format needs to change.
    if (truthValues.empty() && workedOut.empty())
        return;
    const auto formats =
        queried<css::util::XNumberFormatsSupplier>(copyWorkbook, "no scratch workbook could be created.")->getNumberFormats();
    // The standard logical format of the default locale, used for every truth value on the copy.
    const sal_Int32 logical = queried<css::util::XNumberFormatTypes>(formats, "no scratch workbook could be created.")
                                  ->getStandardFormat(css::util::NumberFormat::LOGICAL, css::lang::Locale());
    const auto showAsTruth = [&](const Reference<css::table::XCell> &cell) {
        const auto look = queried<css::beans::XPropertySet>(cell, "there is no cell.");
        const auto format = formats->getByKey(look->getPropertyValue("NumberFormat").get<sal_Int32>());
        // The format is changed only when the cell's format is not already a logical one, so a
        // logical format chosen in the file stays.
        if (format->getPropertyValue("Type").get<sal_Int16>() != css::util::NumberFormat::LOGICAL)
            look->setPropertyValue("NumberFormat", css::uno::Any(logical));
    };
    for (const auto &cell : truthValues)
        showAsTruth(copy->getCellByPosition(cell.Column, cell.Row));
    for (const StoredValue &value : workedOut) {
        const auto cell = copy->getCellByPosition(value.column, value.row);
        // A value already written in the block pass needs at most its truth format.
        if (written.count(keyOf(value.row, value.column))) {
            if (value.kind == StoredValue::Kind::Truth)
                showAsTruth(cell);
            continue;
        }
        switch (value.kind) {
        // A truth value gets the logical format and is then written as its number, like any
        // number.
        case StoredValue::Kind::Truth:
            showAsTruth(cell);
            [[fallthrough]];
        case StoredValue::Kind::Number:
            cell->setValue(value.number);
            break;
        case StoredValue::Kind::Text:
            queried<css::text::XText>(cell, "there is no cell.")->setString(toOUString(value.text));
            break;
        case StoredValue::Kind::Error:
            // A stored error is written as its text, aligned as the sheet shows errors.
            writeError(cell, toOUString(value.text));
            break;
        }
    }
}

} // namespace tablornis
