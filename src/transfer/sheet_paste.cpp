/*
 * Chooses the paste format from the conversion options, pastes the sheet's blocks into the text
 * document in it, and then proves the result. Both chosenFormat and paste rank the options the
 * same way: HTML first, then RTF, then metafile. pasteBlocks selects and copies each block from
 * the workbook's copy view for m_blockPaste. It prepares and finishes the HTML case around the
 * paste and reads the document back in a step of its own.
 */
#include "transfer/sheet_transfer.h"

#include "paste/html_cells.h"
#include "paste/html_looks.h"
#include "proof/look_proof.h"
#include "proof/paste_proof.h"
#include "office/document_calls.h"
#include "platform/trap.h"

namespace tablornis {

namespace {

// Between the paste's steps and the output name's.
constexpr int proofStep = 177;

} // namespace

int SheetTransfer::chosenFormat() const
{
    const ConversionOptions options = m_options.options();
    if (options.option1)
        return htmlFormat;
    if (options.option2)
        return rtfFormat;
    // Returns 0 when no option is set. paste then pastes nothing.
    return options.option3 ? metafileFormat : 0;
}

void SheetTransfer::paste(Trap &t)
{
    if (t.test(162, [&] { return m_options.options().option1; })) {
        t.step(164, [&] { m_document.chooseFormat(htmlFormat); });
        pasteBlocks(t, htmlFormat, 166);
    } else if (t.test(168, [&] { return m_options.options().option2; })) {
        t.step(170, [&] { m_document.chooseFormat(rtfFormat); });
        pasteBlocks(t, rtfFormat, 172);
    } else if (t.test(174, [&] { return m_options.options().option3; })) {
        // The suite's ordinary paste makes a table here, not a picture.
        m_document.chooseFormat(metafileFormat);
        pasteBlocks(t, metafileFormat, 176);
    }
}

void SheetTransfer::pasteBlocks(Trap &t, int format, int line)
{
    const auto step = [&](int stepLine, const std::function<void()> &call) {
        // Reports whether the call ran to its end. It is false when the step was skipped or the
        // call threw.
        bool done = false;
        m_steps.officeStep(t, stepLine, [&] {
            call();
            done = true;
        });
        return done;
    };
    const CopyView &view = m_workbook.copyView();
    const auto copy = [&](const SheetBlock &block) {
        view.select(block);
        view.copy(m_connection);
    };
    const auto writer = m_document.component();
    if (format == htmlFormat)
        m_steps.officeStep(t, line, [&] {
            // HTML only: the sheet's default font size is taken before any block is pasted.
            m_blockPaste.setDefaultSize(takeDefaultFont(view.workbook(), writer));
            plainLinks(writer);
        });
    // When the paste did not complete, nothing is proved.
    if (!m_blockPaste.pasteAll(m_document.pasteTarget(), format, line, copy, step))
        return;
    if (format == htmlFormat)
        m_steps.officeStep(t, line, [&] { restoreMarkedSpace(writer); });
    m_progress.stepBegun(FileProgress::Step::Proving);
    // A step of its own: what fails while the document is read back is no failed paste.
    m_steps.officeStep(t, proofStep, [&] {
        const PasteProof proof(view.workbook(), view.sheet, writer, m_blockPaste.blocks());
        // Metafile pastes are proved as pictures. The others are proved as tables against the
        // joined-cell limit.
        if (format == metafileFormat)
            proof.provePictures(m_connection.context(), m_blockPaste.pictures());
        else
            proof.proveTables(m_blockPaste.limits().joinedCells);
        // Looks are checked only for HTML, the one format adjusted to carry them.
        if (format == htmlFormat)
            LookProof(m_connection.context(), view.workbook(), view.sheet, writer, m_blockPaste.blocks(), m_blockPaste.tables()).prove();
    });
}

} // namespace tablornis
