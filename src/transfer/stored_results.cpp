#include "transfer/stored_results.h"

#include "office/office_ref.h"
#include "office/uno_runtime.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/chart2/data/XDataProvider.hpp>
#include <com/sun/star/chart2/data/XTextualDataSequence.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XNumberFormatTypes.hpp>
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

namespace tablornis {

using css::uno::Reference;

namespace {

Reference<css::sheet::XCellRangesQuery> area(const Reference<css::sheet::XSpreadsheet> &sheet, qint32 endRow, qint32 endColumn)
{
    return queried<css::sheet::XCellRangesQuery>(sheet->getCellRangeByPosition(0, 0, endColumn, endRow),
                                                 "there is no cell range.");
}

Reference<css::table::XCellRange> rangeAt(const Reference<css::sheet::XSpreadsheet> &sheet,
                                          const css::table::CellRangeAddress &address)
{
    return sheet->getCellRangeByPosition(address.StartColumn, address.StartRow, address.EndColumn, address.EndRow);
}

} // namespace

bool holdsFormulas(const Reference<css::sheet::XSpreadsheet> &sheet, qint32 endRow, qint32 endColumn)
{
    return area(sheet, endRow, endColumn)->queryContentCells(css::sheet::CellFlags::FORMULA)->getRangeAddresses().getLength() > 0;
}

std::vector<css::table::CellAddress> truthValuesShownAsNumbers(const Reference<css::uno::XInterface> &workbook,
                                                                const Reference<css::sheet::XSpreadsheet> &sheet,
                                                                qint32 endRow, qint32 endColumn)
{
    const auto numbers = area(sheet, endRow, endColumn)->queryFormulaCells(css::sheet::FormulaResult::VALUE);
    std::vector<css::table::CellAddress> found;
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
            const css::table::CellAddress cell{address.Sheet, address.StartColumn + at / height, address.StartRow + at % height};
            if (queried<css::text::XText>(sheet->getCellByPosition(cell.Column, cell.Row), "there is no cell.")->getString() != texts[at])
                found.push_back(cell);
        }
    }
    return found;
}

void keepResultsOnly(const Reference<css::sheet::XSpreadsheet> &original, const Reference<css::uno::XInterface> &copyWorkbook,
                     const Reference<css::sheet::XSpreadsheet> &copy, qint32 endRow, qint32 endColumn,
                     const std::vector<css::table::CellAddress> &truthValues)
{
    // A protected sheet takes no values: without a password its copy is
    // opened for them; with one it keeps its formulas.
    const auto protection = queried<css::util::XProtectable>(copy, "there is no sheet.");
    if (protection->isProtected()) {
        try {
            protection->unprotect({});
        } catch (const css::lang::IllegalArgumentException &) {
            return;
        }
    }
    const auto formulas = area(original, endRow, endColumn);
    // Numbers stay numbers (in the cell's number format) and texts texts.
    for (const auto &address :
         formulas->queryFormulaCells(css::sheet::FormulaResult::VALUE | css::sheet::FormulaResult::STRING)->getRangeAddresses())
        queried<css::sheet::XCellRangeData>(rangeAt(copy, address), "there is no cell range.")
            ->setDataArray(queried<css::sheet::XCellRangeData>(rangeAt(original, address), "there is no cell range.")->getDataArray());
    // An error value has no plain form: its text, where the sheet shows
    // errors, at the right.
    for (const auto &address : formulas->queryFormulaCells(css::sheet::FormulaResult::ERROR)->getRangeAddresses())
        for (qint32 row = address.StartRow; row <= address.EndRow; ++row)
            for (qint32 column = address.StartColumn; column <= address.EndColumn; ++column) {
                const auto cell = copy->getCellByPosition(column, row);
                const auto look = queried<css::beans::XPropertySet>(cell, "there is no cell.");
                if (look->getPropertyValue("HoriJustify").get<css::table::CellHoriJustify>() == css::table::CellHoriJustify_STANDARD)
                    look->setPropertyValue("HoriJustify", css::uno::Any(css::table::CellHoriJustify_RIGHT));
                queried<css::text::XText>(cell, "there is no cell.")
                    ->setString(queried<css::text::XText>(original->getCellByPosition(column, row), "there is no cell.")->getString());
            }
    if (truthValues.empty())
        return;
    const auto formats =
        queried<css::util::XNumberFormatsSupplier>(copyWorkbook, "no scratch workbook could be created.")->getNumberFormats();
    const sal_Int32 logical = queried<css::util::XNumberFormatTypes>(formats, "no scratch workbook could be created.")
                                  ->getStandardFormat(css::util::NumberFormat::LOGICAL, css::lang::Locale());
    for (const auto &cell : truthValues)
        queried<css::beans::XPropertySet>(copy->getCellByPosition(cell.Column, cell.Row), "there is no cell.")
            ->setPropertyValue("NumberFormat", css::uno::Any(logical));
}

} // namespace tablornis
