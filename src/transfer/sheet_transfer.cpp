#include "transfer/sheet_transfer.h"

#include "reports/plain_reports.h"
#include "office/document_calls.h"
#include "office/office_process.h"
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
                             PasteLimits limits)
    : m_office(office)
    , m_watchdog(
          OfficeDeadline::fromEnvironment(),
          [this] {
              m_office.end();
              m_office.startInBackground();
          },
          [this] { return m_office.processorTime(); })
    , m_connection(office)
    , m_options(options)
    , m_pause(std::move(pause))
    , m_yield(std::move(yield))
    , m_blockPaste(m_connection, limits)
{
}

QString SheetTransfer::subject() const
{
    if (m_currentSheet.isEmpty())
        return quoted(m_sourcePath);
    return QStringLiteral("Sheet %1 of %2").arg(quoted(m_currentSheet), quoted(m_sourcePath));
}

void SheetTransfer::inOffice(int line, const std::function<void()> &call, OfficeWatchdog::Bound bound)
{
    const auto lost = [&](const QString &what) {
        m_officeLost = true;
        return Failure(subject() + QStringLiteral(": ") + what + lossConsequence(!m_currentSheet.isEmpty(), line));
    };
    try {
        const OfficeProcess::CallUnderWay underWay(m_office);
        m_watchdog.run(call, bound);
    } catch (const OfficeTimeout &timeout) {
        throw lost(timeout.description());
    } catch (const css::uno::RuntimeException &) {
        // A bridge whose office died fails every call from then on.
        if (!m_office.isRunning())
            throw lost(QStringLiteral("LibreOffice ended unexpectedly and is started again"));
        throw Failure(subject() + QStringLiteral(": ") + officeTrouble(line));
    } catch (const css::uno::Exception &) {
        throw Failure(subject() + QStringLiteral(": ") + officeTrouble(line));
    } catch (const Failure &failure) {
        throw Failure(subject() + QStringLiteral(": ") + failure.description());
    }
}

void SheetTransfer::officeStep(Trap &t, int line, const std::function<void()> &call)
{
    if (!skipping())
        t.step(line, [&] { inOffice(line, call); });
}

void SheetTransfer::fileStep(Trap &t, int line, const std::function<void()> &call, OfficeWatchdog::Bound bound)
{
    if (!skipping() && !t.step(line, [&] { inOffice(line, call, bound); }))
        m_fileFailed = true;
}

void SheetTransfer::sheetStep(Trap &t, int line, const std::function<void()> &call)
{
    if (!skipping() && !t.step(line, [&] { inOffice(line, call); }))
        m_sheetFailed = true;
}

void SheetTransfer::closeStep(Trap &t, int line, const css::uno::Reference<css::lang::XComponent> &document)
{
    if (document.is() && !officeLost())
        t.step(line, [&] { inOffice(line, [&] { closeDocument(document, "the document is not open."); }); });
}

QString SheetTransfer::sheetName()
{
    return safeSheetName(m_currentSheet);
}

void SheetTransfer::convertFile(Trap &t, const QString &sourcePath)
{
    m_sourcePath = sourcePath;
    m_currentSheet.clear();
    m_officeLost = false;
    m_fileFailed = false;
    m_sheetFailed = false;
    openSource(t);

    // Without a sheet count there is nothing to loop over: the file goes on to its closing steps.
    int lastSheetIndex = -1;
    fileStep(t, 132, [&] { lastSheetIndex = sheetsOf(m_source)->getCount() - 1; });
    for (int sheetIndex = 0; sheetIndex <= lastSheetIndex; ++sheetIndex) {
        m_yield(); // input held back during the last sheet arrives here
        if (stopBeforeNextSheet && stopBeforeNextSheet())
            break;
        if (officeLost()) {
            // The office was replaced under the previous sheet: the file is
            // opened again on the fresh one, and the run goes on from here.
            m_currentSheet.clear();
            m_officeLost = false;
            openSource(t);
            if (skipping())
                break;
        }
        m_sheetFailed = false;
        const int storedBefore = m_documentsStored;
        const int skippedBefore = m_sheetsSkipped;
        convertSheet(t, sheetIndex);
        closeScratch();
        if (sheetEnded)
            sheetEnded({m_currentSheet, m_documentsStored > storedBefore ? m_outputPath : QString(),
                        m_sheetsSkipped > skippedBefore});
        m_currentSheet.clear();
    }
    m_sheetFailed = false;

    t.step(202, [&] { m_yield(); });
    t.step(204, [&] { m_yield(); });
    closeStep(t, 206, m_source);
    t.step(208, [&] { m_source.clear(); });
}

void SheetTransfer::convertSheet(Trap &t, int sheetIndex)
{
    if (!selectUsedArea(t, sheetIndex))
        return;
    sheetStep(t, 152, [&] { dispatch(m_connection.dispatcher(), m_copyFrame, ".uno:Copy", m_args.NoArgs); });
    if (!skipping())
        t.step(154, [&] { m_pause(0.5); });
    sheetStep(t, 156, [&] {
        m_writer = m_connection.desktop()->loadComponentFromURL("private:factory/swriter", "_blank", 0,
                                                               newDocumentLoadProperties(false));
    });
    sheetStep(t, 158, [&] { m_writerController = controllerOf(m_writer, "no text document could be created."); });
    sheetStep(t, 160, [&] { m_writerFrame = frameOf(m_writer, "no text document could be created."); });
    // Without the copy or the document, a paste would bring the previous sheet's cells.
    if (!skipping()) {
        paste(t);
        storeDocument(t);
    }
    closeStep(t, 196, m_writer);
    t.step(198, [&] { m_writer.clear(); });
}

void SheetTransfer::closeScratch()
{
    if (!m_scratch.is() || officeLost())
        return;
    try {
        inOffice(196, [&] { closeDocument(m_scratch, "no scratch workbook."); });
    } catch (const Failure &) {
        // only a copy in the office's memory; it goes with the office
    }
    m_scratch.clear();
}

} // namespace tablornis
