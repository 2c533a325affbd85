/*
 * Copies a sheet block to the office clipboard rewritten so the paste shows what the sheet shows.
 * For HTML it reads the block's shown texts and looks, rewrites the copied HTML with them and with
 * the looks the copy's conditions name, and returns the cells whose characters need their look set
 * after the paste. For RTF it rewrites only when merged areas exist or some rows or columns of the
 * block are not shown, marking covered cells. The rewrite replaces the copy through a one-flavour
 * transferable, and forgetCopy empties the clipboard.
 */
#include "paste/clipboard_copy.h"

#include "paste/html_cells.h"
#include "paste/html_looks.h"
#include "paste/rtf_cells.h"
#include "proof/conditional_looks.h"
#include "proof/shown_texts.h"
#include "office/office_ref.h"

#include <com/sun/star/datatransfer/UnsupportedFlavorException.hpp>
#include <com/sun/star/datatransfer/XTransferable.hpp>
#include <com/sun/star/datatransfer/clipboard/SystemClipboard.hpp>

#include <cppuhelper/implbase1.hxx>

namespace tablornis {

using css::uno::Reference;

namespace {

// Offers one flavour of the rewritten copy until the next copy replaces it.
class RewrittenCopy : public cppu::WeakImplHelper1<css::datatransfer::XTransferable> {
public:
    // The bytes go into a sequence of their own, so the object keeps its data after `data` is
    // gone.
    RewrittenCopy(css::datatransfer::DataFlavor flavour, QByteArray data)
        : m_flavour(std::move(flavour))
        , m_data(reinterpret_cast<const sal_Int8 *>(data.constData()), static_cast<sal_Int32>(data.size()))
    {
    }

    css::uno::Any SAL_CALL getTransferData(const css::datatransfer::DataFlavor &flavour) override
    {
        if (!isDataFlavorSupported(flavour))
            throw css::datatransfer::UnsupportedFlavorException();
        return css::uno::Any(m_data);
    }
    css::uno::Sequence<css::datatransfer::DataFlavor> SAL_CALL getTransferDataFlavors() override
    {
        return css::uno::Sequence<css::datatransfer::DataFlavor>(&m_flavour, 1);
    }
    sal_Bool SAL_CALL isDataFlavorSupported(const css::datatransfer::DataFlavor &flavour) override
    {
        // Matching by prefix serves a request whose MIME type adds parameters after the stored
        // one, as "text/html;charset=utf-8".
        return flavour.MimeType.startsWith(m_flavour.MimeType);
    }

private:
    const css::datatransfer::DataFlavor m_flavour;
    const css::uno::Sequence<sal_Int8> m_data;
};

// Reads the office's clipboard in the flavour of `format` and puts `rewrite`
// of it back in its place, in that flavour alone.
void rewriteClipboard(const Reference<css::uno::XComponentContext> &context, int format,
                      const std::function<QByteArray(const QByteArray &)> &rewrite)
{
    const auto clipboard = css::datatransfer::clipboard::SystemClipboard::create(context);
    const auto copy = required(clipboard->getContents(), "nothing was copied.");
    const rtl::OUString mime = format == htmlFormat ? rtl::OUString("text/html") : rtl::OUString("text/rtf");
    for (const auto &flavour : copy->getTransferDataFlavors()) {
        // Takes the first flavour whose type is exactly the format's or that type followed by ";"
        // and parameters, so "text/htmlx" does not match.
        if (flavour.MimeType != mime && !flavour.MimeType.startsWith(mime + ";"))
            continue;
        css::uno::Sequence<sal_Int8> data;
        // Data that is not a byte sequence ends the search and reaches the failure below.
        if (!(copy->getTransferData(flavour) >>= data))
            break;
        const QByteArray rewritten =
            rewrite(QByteArray::fromRawData(reinterpret_cast<const char *>(data.getConstArray()), data.getLength()));
        // The rewrite keeps the flavour as offered, parameters included, becomes the clipboard's
        // only flavour, and has no owner.
        clipboard->setContents(new RewrittenCopy(flavour, rewritten), {});
        return;
    }
    throw Failure(QStringLiteral("the copied cells are not in the form the paste needs."));
}

} // namespace

std::vector<CellCharacters> copyAsShown(const Reference<css::uno::XComponentContext> &context, int format,
                 const Reference<css::uno::XInterface> &workbook, const Reference<css::sheet::XSpreadsheet> &sheet,
                 const SheetBlock &block, double defaultSize)
{
    if (format == htmlFormat) {
        // The texts of the cells the HTML holds, in its order.
        const ShownBlock shown = shownBlock(workbook, sheet, block, true);
        std::vector<QString> texts;
        texts.reserve(shown.texts.size());
        // Covered cells are skipped, so the n-th text lines up with the n-th cell the HTML holds.
        for (std::size_t row = 0; row < shown.rows.size(); ++row)
            for (std::size_t column = 0; column < shown.columns.size(); ++column)
                if (!shown.covered(shown.rows[row], shown.columns[column]))
                    texts.push_back(shown.text(row, column));
        BlockLooks looks = blockLooks(sheet, block);
        rewriteClipboard(context, format, [&](const QByteArray &html) {
            // The copy tells which look a cell's conditions give it, but not all of that look.
            applyCopiedConditions(html, workbook, sheet, shown, looks);
            return htmlWithLooks(htmlAsShown(html, texts), shown, looks, defaultSize);
        });
        // Only the HTML path returns cells whose characters are set after the paste; the RTF path
        // returns none.
        return cellCharacters(sheet, shown, looks);
    }
    const ShownBlock shown = shownBlock({}, sheet, block, false);
    // With no merged area and every row and column of the block shown, as rows 2 to 5 with all
    // four shown, the RTF copy is left as it is.
    const bool whole = shown.merged.empty()
        && shown.rows.size() == static_cast<std::size_t>(block.lastRow - block.firstRow + 1)
        && shown.columns.size() == static_cast<std::size_t>(block.lastColumn - block.firstColumn + 1);
    if (whole)
        return {};
    rewriteClipboard(context, format, [&](const QByteArray &rtf) {
        return rtfAsShown(rtf, [&](std::size_t row, std::size_t column) {
            // The row is an index into the shown rows, while the column is an offset added to the
            // block's first column: column 2 of a block starting at column 3 is sheet column 5.
            // Rows past the shown ones count as not covered.
            return row < shown.rows.size() && shown.covered(shown.rows[row], block.firstColumn + static_cast<qint32>(column));
        });
    });
    return {};
}

void forgetCopy(const Reference<css::uno::XComponentContext> &context)
{
    // Setting empty contents with no owner drops the rewritten copy or the office's own.
    css::datatransfer::clipboard::SystemClipboard::create(context)->setContents({}, {});
}

} // namespace tablornis
