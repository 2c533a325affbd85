#include "transfer/sheet_transfer.h"

#include "platform/trap.h"

namespace tablornis {

QString safeSheetName(const QString &sheetName)
{
    QString safe = sheetName;
    safe.replace(QLatin1Char('/'), QLatin1Char('_'));
    safe.replace(QChar(u'\0'), QLatin1Char('_'));
    return safe;
}

SheetTransfer::SheetTransfer(OfficeProcess &office, const OptionsSource &options, Pause pause, Yield yield,
                             PasteLimits limits, TransferProgress progress)
    : m_connection(office)
    , m_steps(office, m_connection, m_subject, [this] { return stopRequested && stopRequested(); })
    , m_options(options)
    , m_pause(std::move(pause))
    , m_yield(std::move(yield))
    , m_progress(std::move(progress))
    , m_workbook(m_connection, m_steps)
    , m_blockPaste(m_connection, limits, m_progress)
    , m_document(m_connection)
{
}

void SheetTransfer::convertFile(Trap &t, const QString &sourcePath)
{
    m_subject = {sourcePath, {}};
    m_steps.beginFile();
    m_progress.fileBegun();
    openSource(t);

    // Without a sheet count there is nothing to loop over: the file goes on to its closing steps.
    int lastSheetIndex = -1;
    m_steps.fileStep(t, 132, [&] { lastSheetIndex = m_workbook.sheetCount() - 1; });
    m_progress.sheetsCounted(lastSheetIndex + 1);
    for (int sheetIndex = 0; sheetIndex <= lastSheetIndex; ++sheetIndex) {
        m_yield(); // input held back during the last sheet arrives here
        if (m_steps.stopped())
            break;
        if (m_steps.officeLost()) {
            // The office was replaced under the previous sheet: the file is
            // opened again on the fresh one, and the run goes on from here.
            m_subject.sheet.clear();
            m_steps.officeReplaced();
            openSource(t);
            if (m_steps.skipping())
                break;
        }
        m_steps.clearSheet();
        const int storedBefore = m_tally.documentsStored;
        const int skippedBefore = m_tally.sheetsSkipped;
        convertSheet(t, sheetIndex);
        m_workbook.closeScratch();
        m_progress.sheetEnded();
        if (sheetEnded)
            sheetEnded({m_subject.sheet, m_tally.documentsStored > storedBefore ? m_document.outputPath() : QString(),
                        m_tally.sheetsSkipped > skippedBefore});
        m_subject.sheet.clear();
    }
    m_steps.clearSheet();

    t.step(202, [&] { m_yield(); });
    t.step(204, [&] { m_yield(); });
    m_progress.stepBegun(FileProgress::Step::Closing);
    m_steps.closeStep(t, 206, m_workbook.component());
    t.step(208, [&] { m_workbook.release(); });
}

void SheetTransfer::convertSheet(Trap &t, int sheetIndex)
{
    if (!selectUsedArea(t, sheetIndex))
        return;
    m_steps.sheetStep(t, 152, [&] { m_workbook.copyView().copy(m_connection); });
    if (!m_steps.skipping())
        t.step(154, [&] { m_pause(0.5); });
    m_steps.sheetStep(t, 156, [&] { m_document.create(); });
    m_steps.sheetStep(t, 158, [&] { m_document.takeController(); });
    m_steps.sheetStep(t, 160, [&] { m_document.takeFrame(); });
    // Without the copy or the document, a paste would bring the previous sheet's cells.
    if (!m_steps.skipping()) {
        paste(t);
        storeDocument(t);
    }
    m_steps.closeStep(t, 196, m_document.component());
    t.step(198, [&] { m_document.release(); });
}

} // namespace tablornis
