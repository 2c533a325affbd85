#include "paste/block_paste.h"

#include "paste/clipboard_copy.h"
#include "paste/html_looks.h"
#include "reports/plain_reports.h"
#include "paste/table_joins.h"
#include "office/document_calls.h"
#include "office/office_connection.h"
#include "office/office_ref.h"

#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/TextContentAnchorType.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextGraphicObjectsSupplier.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <algorithm>
#include <set>

namespace tablornis {

using css::uno::Reference;

namespace {

// The text area of a page, in 1/100 mm, on which a picture fits on A4 and
// Letter paper alike.
constexpr qint64 pageTextWidth = 17000;
constexpr qint64 pageTextHeight = 22900;
constexpr qint64 smallSheetCells = 1000;

// Where the merged areas that reach across the block's last row (or
// column) end: the block grows until no merged area crosses its edge.
qint32 mergedEnd(const Reference<css::sheet::XSpreadsheet> &sheet, const SheetBlock &block, bool rows)
{
    qint32 end = rows ? block.lastRow : block.lastColumn;
    for (const qint32 edge = end;;) {
        const auto range = rows ? sheet->getCellRangeByPosition(block.firstColumn, edge, block.lastColumn, end)
                                : sheet->getCellRangeByPosition(edge, block.firstRow, end, block.lastRow);
        const auto cursor = sheet->createCursorByRange(queried<css::sheet::XSheetCellRange>(range, "there is no cell range."));
        cursor->collapseToMergedArea();
        const auto address = queried<css::sheet::XCellRangeAddressable>(cursor, "there is no cursor.")->getRangeAddress();
        const qint32 reached = rows ? address.EndRow : address.EndColumn;
        if (reached <= end)
            return end;
        end = reached;
    }
}

std::set<rtl::OUString> pictureNames(const Reference<css::lang::XComponent> &writer)
{
    const auto names = queried<css::text::XTextGraphicObjectsSupplier>(writer, "no text document could be created.")
                           ->getGraphicObjects()
                           ->getElementNames();
    return {names.begin(), names.end()};
}

} // namespace

void BlockPaste::boundSize(qint32 endRow, qint32 endColumn) const
{
    const qint64 rows = qint64(endRow) + 1;
    const qint64 columns = qint64(endColumn) + 1;
    if (rows * columns > m_limits.sheetCells)
        throw Failure(sheetTooLargeReport(rows, columns, m_limits.sheetCells));
}

void BlockPaste::plan(const Reference<css::uno::XInterface> &workbook, const Reference<css::sheet::XSpreadsheet> &sheet,
                      qint32 endRow, qint32 endColumn, int format, qint32 columns)
{
    m_workbook = workbook;
    m_sheet = sheet;
    m_pictures.clear();
    // A merged area may reach past the used area, which ends at its first
    // cell: copied cut at that edge, the office's RTF joins its text with
    // its neighbours' into one cell. The copy takes the whole area.
    for (qint32 lastRow = -1, lastColumn = -1; lastRow != endRow || lastColumn != endColumn;) {
        lastRow = endRow;
        lastColumn = endColumn;
        endColumn = mergedEnd(sheet, {0, endRow, 0, endColumn}, false);
        endRow = mergedEnd(sheet, {0, endRow, 0, endColumn}, true);
    }
    if (format == 0) {
        m_blocks = {{0, endRow, 0, endColumn}};
        return;
    }
    if (format == metafileFormat) {
        const auto area = queried<css::beans::XPropertySet>(sheet->getCellRangeByPosition(0, 0, endColumn, endRow),
                                                            "there is no cell range.")
                              ->getPropertyValue("Size")
                              .get<css::awt::Size>();
        const auto dots = [](sal_Int32 hundredthsOfMillimetre) { return qint64(hundredthsOfMillimetre) * 96 / 2540; };
        m_previews = dots(area.Width) * dots(area.Height) <= m_limits.previewPixels;
    }
    const auto rowsFor = [&](const SheetBlock &band) -> qint32 {
        const qint64 columns = band.lastColumn - band.firstColumn + 1;
        if (format == rtfFormat)
            return static_cast<qint32>(m_limits.plainCells / columns);
        if (format == htmlFormat)
            return static_cast<qint32>(m_limits.tableCells / columns);
        if (m_limits.pictureRows > 0)
            return m_limits.pictureRows;
        // The office scales a picture down to the page's width, and rows as
        // tall as the sheet's rows on average fill its height.
        const auto range = sheet->getCellRangeByPosition(band.firstColumn, 0, band.lastColumn, endRow);
        const auto size = queried<css::beans::XPropertySet>(range, "there is no cell range.")
                              ->getPropertyValue("Size")
                              .get<css::awt::Size>();
        const double rowHeight = std::max(1.0, double(size.Height) / (endRow + 1));
        const double scale = std::min(1.0, double(pageTextWidth) / std::max(1, size.Width));
        // A sheet of up to a thousand cells stays one picture, as it always was.
        return std::max(static_cast<qint32>(pageTextHeight / (rowHeight * scale)),
                        static_cast<qint32>(smallSheetCells / columns));
    };
    const auto edgeOfRows = [&](const SheetBlock &block) { return mergedEnd(sheet, block, true); };
    const auto edgeOfColumns = [&](const SheetBlock &block) { return mergedEnd(sheet, block, false); };
    m_blocks = planBlocks(endRow, endColumn, columns, rowsFor, edgeOfRows, edgeOfColumns);
}

bool BlockPaste::pasteAll(const PasteTarget &target, int format, int line, const CopyBlock &copy, const Step &step)
{
    m_target = target;
    // Between our calls the office's idle jobs (word count, layout of lines)
    // would walk the whole document after every block: they wait while the
    // document is held. Tables from HTML are laid out within each paste, as a
    // paste lays out by itself: left for the end it costs more than block by
    // block (1,000,000 cells), while pictures are laid out once at the end for
    // less. Tables from RTF stay held until the document is stored, which lays
    // it out once (300,000 cells: 90 s of the office against 120 s laid out
    // block by block). A held document takes no join: the office offers its
    // table commands for where the cursor stood when the hold began.
    const bool tables = format != metafileFormat;
    const auto tableOf = this->tables();
    const bool held = m_blocks.size() > 1 && (!tables || tableOf.back() + 1 == m_blocks.size());
    const bool heldUntilStored = held && format == rtfFormat;
    if (format == metafileFormat && !step(line, [&] { storePicturePreviews(m_connection.context(), m_previews); }))
        return false;
    Reference<css::frame::XModel> model;
    if (held && !step(line, [&] {
            model = queried<css::frame::XModel>(target.document, "no text document could be created.");
            model->lockControllers();
        }))
        return false;
    std::size_t firstOfTable = 0; // the first block of the joined table in work
    // At the paragraph below the document's last table, while that table is
    // the last: what follows it is walked instead of the whole document.
    Reference<css::text::XParagraphCursor> belowLastTable;
    qint64 cellsPasted = 0;
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        if (i > 0 && !step(150, [&] { copy(m_blocks[i]); }))
            return false;
        // Each block has a deadline of its own: a block that stalls costs its sheet.
        if (!step(line, [&] {
                std::vector<CellCharacters> characters;
                if (tables)
                    characters = copyAsShown(m_connection.context(), format, m_workbook, m_sheet, m_blocks[i], m_defaultSize);
                pasteAtEnd(format, i == 0);
                if (format == htmlFormat) {
                    drawUncarriedLines(m_sheet, target.document, m_blocks[i]);
                    matchLastTable(m_sheet, target.document, m_blocks[i]);
                    setCellCharacters(target.document, characters);
                }
                if (tables)
                    forgetCopy(m_connection.context());
                if (held && tables && !heldUntilStored)
                    catchUp(model);
            }))
            return false;
        const SheetBlock &block = m_blocks[i];
        cellsPasted += qint64(block.lastRow - block.firstRow + 1) * (block.lastColumn - block.firstColumn + 1);
        m_progress.cellsPasted(cellsPasted);
        // A joined table is made while it is the last thing in the document:
        // the office lays out again everything below a join.
        const bool lastOfTable = i + 1 == m_blocks.size() || tableOf[i + 1] != tableOf[i];
        if (tables && lastOfTable && m_blocks.size() > 1) {
            const std::size_t pieces = i + 1 - firstOfTable;
            const auto sameBand = [&](std::size_t block) { return m_blocks[block].firstColumn == m_blocks[i].firstColumn; };
            const bool belowAnother = firstOfTable > 0 && sameBand(firstOfTable - 1);
            const bool anotherBelow = i + 1 < m_blocks.size() && sameBand(i + 1);
            if (!step(line, [&] {
                    belowLastTable = joinLastTables(m_connection, m_target, pieces, belowAnother ? belowLastTable : nullptr, anotherBelow);
                }))
                return false;
        }
        if (lastOfTable)
            firstOfTable = i + 1;
    }
    return !held || heldUntilStored || step(line, [&] { model->unlockControllers(); });
}

void BlockPaste::catchUp(const Reference<css::frame::XModel> &model)
{
    model->unlockControllers();
    model->lockControllers();
}

void BlockPaste::pasteAtEnd(int format, bool first)
{
    const auto text = textOf(m_target.document);
    if (!first) {
        // A pasted picture stays selected, and the next paste would replace it.
        if (format == metafileFormat)
            text->insertControlCharacter(text->getEnd(), css::text::ControlCharacter::PARAGRAPH_BREAK, false);
        queried<css::view::XSelectionSupplier>(m_target.controller, "no text document could be created.")
            ->select(css::uno::Any(text->getEnd()));
    }
    const auto before = format == metafileFormat ? pictureNames(m_target.document) : std::set<rtl::OUString>();
    dispatch(m_connection.dispatcher(), m_target.frame, ".uno:ClipboardFormatItems", m_target.formatArgs);
    if (format != metafileFormat)
        return;
    for (const auto &name : pictureNames(m_target.document))
        if (!before.count(name))
            m_pictures.push_back(name);
    if (m_blocks.size() == 1 || m_pictures.empty())
        return;
    // One picture below the other, each within the page.
    const auto graphics = queried<css::text::XTextGraphicObjectsSupplier>(m_target.document, "no text document could be created.")
                              ->getGraphicObjects();
    const auto picture = queried<css::beans::XPropertySet>(graphics->getByName(m_pictures.back()), "no picture arrived.");
    picture->setPropertyValue("AnchorType", css::uno::Any(css::text::TextContentAnchorType_AS_CHARACTER));
    auto size = picture->getPropertyValue("Size").get<css::awt::Size>();
    const double scale = std::min({1.0, double(pageTextWidth) / std::max(1, size.Width),
                                   double(pageTextHeight) / std::max(1, size.Height)});
    size.Width = static_cast<sal_Int32>(size.Width * scale);
    size.Height = static_cast<sal_Int32>(size.Height * scale);
    picture->setPropertyValue("Size", css::uno::Any(size));
}

} // namespace tablornis
