#pragma once

#include "paste/paste_target.h"
#include "proof/sheet_blocks.h"
#include "paste/transfer_progress.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/text/XParagraphCursor.hpp>
#include <com/sun/star/uno/Sequence.hxx>

#include <functional>
#include <vector>

namespace tablornis {

class OfficeConnection;

// Carries a sheet's used area into a text document in blocks: each is copied
// and pasted at the document's end on its own, and in the table modes the
// blocks of a band are joined into tables as they arrive.
class BlockPaste {
public:
    // One call into the office as a numbered step of the caller, under its
    // deadline; false when it failed, which the caller has reported.
    using Step = std::function<bool(int line, const std::function<void()> &call)>;
    // Selects a block of the sheet and copies it.
    using CopyBlock = std::function<void(const SheetBlock &block)>;

    // `progress` is told the cells pasted after each block.
    BlockPaste(OfficeConnection &connection, PasteLimits limits, TransferProgress &progress)
        : m_connection(connection), m_limits(limits), m_progress(progress)
    {
    }

    // Throws a description when the area A1 to (endColumn, endRow) is larger
    // than a sheet may be.
    void boundSize(qint32 endRow, qint32 endColumn) const;
    // Cuts the sheet's area A1 to (endColumn, endRow), grown to the ends of
    // the merged areas that reach past it, into bands of at most `columns`
    // columns (the widest table the document's format holds) and the blocks
    // that the clipboard format carries well (format 0: one block); for
    // pictures, also decides whether they are stored with the office's
    // bitmap copies.
    void plan(const css::uno::Reference<css::uno::XInterface> &workbook,
              const css::uno::Reference<css::sheet::XSpreadsheet> &sheet, qint32 endRow, qint32 endColumn, int format,
              qint32 columns);
    // Pastes the first block, which was copied with the selection, then copies
    // and pastes the others; each paste and join is the step `line`, each copy
    // step 150. False when a step failed. The document of several RTF blocks
    // stays held from its layout: storing it lays it out once.
    bool pasteAll(const PasteTarget &target, int format, int line, const CopyBlock &copy, const Step &step);

    // The sheet's default font size, in points, which the text document was given.
    void setDefaultSize(double points) { m_defaultSize = points; }

    const std::vector<SheetBlock> &blocks() const { return m_blocks; }
    const PasteLimits &limits() const { return m_limits; }
    // For each block, the table of the document it arrives in.
    std::vector<std::size_t> tables() const { return joinedTables(m_blocks, m_limits.joinedCells); }
    // The pictures' names, block by block ("Paste As Picture").
    const std::vector<rtl::OUString> &pictures() const { return m_pictures; }

private:
    void pasteAtEnd(int format, bool first);
    // Lays out what the held document received, and holds it again.
    static void catchUp(const css::uno::Reference<css::frame::XModel> &model);

    OfficeConnection &m_connection;
    const PasteLimits m_limits;
    TransferProgress &m_progress;
    css::uno::Reference<css::uno::XInterface> m_workbook;   // that holds the sheet in work
    css::uno::Reference<css::sheet::XSpreadsheet> m_sheet; // the sheet in work, shown where it is copied
    std::vector<SheetBlock> m_blocks; // of the sheet in work, in the order they are pasted
    std::vector<rtl::OUString> m_pictures;
    bool m_previews = true; // the pictures are stored with their bitmap copies
    PasteTarget m_target; // while the blocks are pasted
    double m_defaultSize = 10;
};

} // namespace tablornis
