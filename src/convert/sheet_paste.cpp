/*
 * Pastes the copied cells into the Writer document in the single clipboard format the options
 * pick, then checks that the paste really arrived. For the two table formats the first table must
 * have at least as many rows and columns as the range shows; for the picture format a graphic must
 * arrive and no table. paste and checkPasted read m_writer, m_writerFrame and m_range, which must
 * already hold the new text document and the copied range.
 */
#include "convert/sheet_transfer.h"

#include "convert/plain_reports.h"
#include "office/document_calls.h"
#include "office/office_ref.h"
#include "platform/trap.h"

#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/text/XTextGraphicObjectsSupplier.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

namespace tablornis {

using css::uno::Reference;
using css::uno::UNO_QUERY;

namespace {

// Values written as SelectedFormat for the clipboard-format paste command.
constexpr int htmlFormat = 51;
constexpr int rtfFormat = 10;
constexpr int metafileFormat = 3; // a vector picture: sharp at any zoom

// How many rows and columns of the range are shown, and so copied: hidden
// and filtered rows and columns stay behind.
std::pair<qint64, qint64> visibleExtent(const Reference<css::table::XCellRange> &range)
{
    // Each visible range adds its row span and its column span to separate lists, which
    // coveredCount turns into the two counts.
    const auto visible = queried<css::sheet::XCellRangesQuery>(range, "there is no cell range.")->queryVisibleCells();
    std::vector<std::pair<qint64, qint64>> rows;
    std::vector<std::pair<qint64, qint64>> columns;
    for (const auto &address : visible->getRangeAddresses()) {
        rows.emplace_back(address.StartRow, address.EndRow);
        columns.emplace_back(address.StartColumn, address.EndColumn);
    }
    return {coveredCount(rows), coveredCount(columns)};
}

} // namespace

void SheetTransfer::paste(Trap &t)
{
    // Overwrites the first entry of FormatArgs, so that array must hold at least one element; the
    // chosen format stays there afterwards.
    const auto chooseFormat = [&](int format) {
        m_args.FormatArgs.getArray()[0] = MakePropertyValue("SelectedFormat", css::uno::Any(sal_Int16(format)));
    };
    // The dispatch and its check make one office step, so a paste without a fitting result fails
    // that step.
    const auto pasteChosen = [&](int format, int line) {
        officeStep(t, line, [&] {
            dispatch(m_connection.dispatcher(), m_writerFrame, ".uno:ClipboardFormatItems", m_args.FormatArgs);
            checkPasted(format);
        });
    };
    // The options are tried in order and only the first one set is used; with none set nothing is
    // pasted.
    if (t.test(162, [&] { return m_options.options().option1; })) {
        t.step(164, [&] { chooseFormat(htmlFormat); });
        pasteChosen(htmlFormat, 166);
    } else if (t.test(168, [&] { return m_options.options().option2; })) {
        t.step(170, [&] { chooseFormat(rtfFormat); });
        pasteChosen(rtfFormat, 172);
    } else if (t.test(174, [&] { return m_options.options().option3; })) {
        // The suite's ordinary paste makes a table here, not a picture.
        chooseFormat(metafileFormat);
        pasteChosen(metafileFormat, 176);
    }
}

void SheetTransfer::checkPasted(int format)
{
    const auto tables = queried<css::container::XIndexAccess>(
        queried<css::text::XTextTablesSupplier>(m_writer, "no text document could be created.")->getTextTables(),
        "the text document has no tables.");
    // A picture paste counts only if graphics exist and no table was made as well.
    if (format == metafileFormat) {
        const auto pictures =
            queried<css::text::XTextGraphicObjectsSupplier>(m_writer, "no text document could be created.")->getGraphicObjects();
        if (!pictures->hasElements() || tables->getCount() > 0)
            throw Failure(QStringLiteral("no picture of the cells arrived in the document."));
        return;
    }
    const auto [rows, columns] = visibleExtent(m_range);
    if (tables->getCount() == 0)
        throw Failure(QStringLiteral("no table arrived in the document."));
    // Only the first table is measured.
    const auto table = queried<css::text::XTextTable>(tables->getByIndex(0), "the text document has no tables.");
    const qint64 rowsArrived = table->getRows()->getCount();
    const qint64 columnsArrived = table->getColumns()->getCount();
    // More rows or columns than are visible is accepted; fewer is reported as a shortfall.
    if (rowsArrived < rows || columnsArrived < columns)
        throw Failure(shortfallReport(rowsArrived, rows, columnsArrived, columns));
}

} // namespace tablornis
