#include "transfer/sheet_transfer.h"

#include "paste/html_cells.h"
#include "paste/html_looks.h"
#include "proof/look_proof.h"
#include "proof/paste_proof.h"
#include "office/document_calls.h"
#include "office/property_values.h"
#include "platform/trap.h"

namespace tablornis {

int SheetTransfer::chosenFormat() const
{
    const ConversionOptions options = m_options.options();
    if (options.option1)
        return htmlFormat;
    if (options.option2)
        return rtfFormat;
    return options.option3 ? metafileFormat : 0;
}

void SheetTransfer::paste(Trap &t)
{
    const auto chooseFormat = [&](int format) {
        m_args.FormatArgs.getArray()[0] = MakePropertyValue("SelectedFormat", css::uno::Any(sal_Int16(format)));
    };
    if (t.test(162, [&] { return m_options.options().option1; })) {
        t.step(164, [&] { chooseFormat(htmlFormat); });
        pasteBlocks(t, htmlFormat, 166);
    } else if (t.test(168, [&] { return m_options.options().option2; })) {
        t.step(170, [&] { chooseFormat(rtfFormat); });
        pasteBlocks(t, rtfFormat, 172);
    } else if (t.test(174, [&] { return m_options.options().option3; })) {
        // The suite's ordinary paste makes a table here, not a picture.
        chooseFormat(metafileFormat);
        pasteBlocks(t, metafileFormat, 176);
    }
}

void SheetTransfer::pasteBlocks(Trap &t, int format, int line)
{
    const auto step = [&](int stepLine, const std::function<void()> &call) {
        bool done = false;
        officeStep(t, stepLine, [&] {
            call();
            done = true;
        });
        return done;
    };
    const auto copy = [&](const SheetBlock &block) {
        selectBlock(block);
        dispatch(m_connection.dispatcher(), m_copyFrame, ".uno:Copy", m_args.NoArgs);
    };
    if (format == htmlFormat)
        officeStep(t, line, [&] { m_blockPaste.setDefaultSize(takeDefaultFont(m_copyController->getModel(), m_writer)); });
    if (!m_blockPaste.pasteAll({m_writer, m_writerController, m_writerFrame, m_args.FormatArgs}, format, line, copy, step))
        return;
    if (format == htmlFormat)
        officeStep(t, line, [&] { restoreMarkedSpace(m_writer); });
    m_progress.stepBegun(FileProgress::Step::Proving);
    officeStep(t, line, [&] {
        const PasteProof proof(m_copyController->getModel(), m_copySheet, m_writer, m_blockPaste.blocks());
        if (format == metafileFormat)
            proof.provePictures(m_connection.context(), m_blockPaste.pictures());
        else
            proof.proveTables(m_blockPaste.limits().joinedCells);
        if (format == htmlFormat)
            LookProof(m_copyController->getModel(), m_copySheet, m_writer, m_blockPaste.blocks(), m_blockPaste.tables()).prove();
    });
}

} // namespace tablornis
