#include "conversion_run.h"

#include "office/office_process.h"
#include "platform/path_helpers.h"
#include "platform/app_title.h"
#include "reports/plain_reports.h"
#include "transfer/run_outputs.h"
#include "transfer/sheet_transfer.h"
#include "paste/transfer_progress.h"
#include "platform/wait_seconds.h"

#include <QCoreApplication>
#include <QSet>

namespace tablornis {

namespace {

const QString location = QStringLiteral("Quenlora2021/08/31.Form1.PushButton2_Click");

QString counted(int count, const char *singular, const char *plural)
{
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? singular : plural));
}

} // namespace

// Passes every report on, and counts what the run did.
class ConversionRun::Tally : public ErrorReporter {
public:
    explicit Tally(ErrorReporter &shown, const bool &stopped) : m_shown(shown), m_stopped(stopped) {}
    void report(const QString &where, const QString &description, int line) override
    {
        // What fails once the run was stopped only follows from the stop.
        if (m_stopped)
            return;
        ++reports;
        m_shown.report(where, description, line);
    }
    int reports = 0;
    Counts counts;

private:
    ErrorReporter &m_shown;
    const bool &m_stopped;
};

QString ConversionRun::closingMessage(bool stopped, const Counts &counts, const QString &cutIn)
{
    QString text = !stopped ? QStringLiteral("Done.")
        : cutIn.isEmpty()   ? QStringLiteral("Stopped.")
                            : QStringLiteral("Stopped in %1.").arg(cutIn);
    text += QStringLiteral("\r\n\r\n") + counted(counts.documents, "document", "documents") + QStringLiteral(" written from ")
        + counted(counts.files, "file", "files") + QStringLiteral(".\r\n");
    if (counts.sheetsSkipped > 0)
        text += counted(counts.sheetsSkipped, "sheet", "sheets")
            + (counts.sheetsSkipped == 1 ? QStringLiteral(" had nothing beyond A1:B2 and was skipped.\r\n")
                                         : QStringLiteral(" had nothing beyond A1:B2 and were skipped.\r\n"));
    text += counts.filesWithFailures == 0
        ? QStringLiteral("No file had failures.")
        : counted(counts.filesWithFailures, "file", "files") + QStringLiteral(" had failures.");
    return text;
}

void ConversionRun::message(const QString &text)
{
    m.prompts.message(text, AppTitle(), Buttons::Ok, Icon::None);
}

QString ConversionRun::outputFolderProblem() const
{
    const ConversionOptions options = m.options.options();
    return options.option4 ? folderWriteProblem(options.text1) : QString();
}

void ConversionRun::PushButton2_Click()
{
    Tally tally(m.errors, m_stopRequested);
    Trap t(tally, location);
    if (t.leaveIf(100, [&] { return IsConverting; }))
        return;
    t.step(102, [&] {
        IsConverting = true;
        m_stopRequested = false;
        m_inWork.clear();
    });
    // A folder that exists but takes no document is refused like a missing
    // one, before anything starts, rather than failing at every sheet.
    QString folderProblem;
    if (t.test(104, [&] { return m.window.itemCount() == 0; })) {
        t.step(224, [&] { message(QStringLiteral("No files added.")); });
    } else if (!t.test(106, [&] { return FolderExists(m.options.options().text1) || m.options.options().option5; })) {
        t.step(222, [&] { message(QStringLiteral("Folder does not exist. Please select another folder.")); });
    } else if (t.step(106, [&] { folderProblem = outputFolderProblem(); }) && !folderProblem.isEmpty()) {
        t.step(222, [&] {
            folderProblem[0] = folderProblem[0].toUpper();
            message(folderProblem + QStringLiteral(" Please select another folder."));
        });
    } else {
        m.window.showRunning(true);
        convertItems(t, tally);
        // Every call of a stopped run is back: the next run may start an office.
        if (m_stopRequested)
            m.office.reopen();
        t.step(214, [&] { m.pointer.setPointer(Pointer::Default); });
        m.window.showRunning(false);
        t.step(216, [&] { m.window.setProgressValue(0); });
        t.step(218, [&] { m.window.setProgressText(QStringLiteral("Progress Bar")); });
        t.step(220, [&] { message(closingMessage(m_stopRequested, tally.counts, m_inWork)); });
    }
    t.step(226, [&] { IsConverting = false; });
}

void ConversionRun::stopNow()
{
    if (!IsConverting || m_stopRequested)
        return;
    m_stopRequested = true;
    // Nothing of the office is needed any more: what it holds of the sheet
    // in work goes with it, and no call may bring it back within this run.
    m.office.cut();
}

void ConversionRun::convertItems(Trap &t, Tally &tally)
{
    int bound = 0;
    QString sourcePath;
    // The file's share of the bar, which its progress fills.
    double fileStart = 0;
    double fileShare = 0;
    const auto moved = [&](const FileProgress &progress) {
        if (m_stopRequested)
            return; // the bar stays where the stop found it
        const QString step = progressText(progress);
        m_inWork = progress.sheetName.isEmpty()
            ? quoted(sourcePath)
            : QStringLiteral("sheet %1 of %2").arg(quoted(progress.sheetName), quoted(sourcePath));
        t.step(112, [&] { m.window.setProgressValue(fileStart + fileShare * progress.share()); });
        t.step(114, [&] {
            m.window.setProgressText(QStringLiteral("Processing: ") + GetFileNamePart(sourcePath)
                                     + (step.isEmpty() ? QString() : QStringLiteral(", ") + step));
        });
    };
    SheetTransfer transfer(m.office, m.options, [](double seconds) { WaitSeconds(seconds); },
                           [] { QCoreApplication::processEvents(); }, m.limits, TransferProgress(moved));
    transfer.stopRequested = [this] { return m_stopRequested; };
    t.step(108, [&] { bound = m.window.itemCount(); });
    QSet<QString> converted;
    for (int item = 1; item <= bound && !m_stopRequested; ++item) {
        // A position that is gone (the list was edited meanwhile) is skipped,
        // rather than converting the previous path again; so is a file the
        // list holds twice, whose documents are made already.
        if (!t.step(110, [&] { sourcePath = m.window.itemText(item); }))
            continue;
        const QString key = sourceKey(sourcePath);
        if (converted.contains(key))
            continue;
        converted.insert(key);
        // The bar fills the file's share as the file goes on.
        t.step(112, [&] {
            const int count = m.window.itemCount();
            if (count == 0)
                throw Failure(QStringLiteral("Division by zero"));
            fileShare = 100.0 / count;
            fileStart = (item - 1) * fileShare;
            m.window.setProgressValue(fileStart);
        });
        t.step(114, [&] {
            m.window.setProgressText(QStringLiteral("Processing: ") + GetFileNamePart(sourcePath));
        });
        t.step(116, [&] { QCoreApplication::processEvents(); });
        if (m_stopRequested) // asked while the bar was shown: no file is begun
            break;
        t.step(118, [&] { m.pointer.setPointer(Pointer::Busy); });
        const int before = transfer.documentsStored();
        const int reportsBefore = tally.reports;
        transfer.convertFile(t, sourcePath);
        t.step(210, [&] { m.pointer.setPointer(Pointer::Busy); });
        ++tally.counts.files;
        tally.counts.documents += transfer.documentsStored() - before;
        if (tally.reports > reportsBefore)
            ++tally.counts.filesWithFailures;
        if (fileDone)
            fileDone(sourcePath, transfer.documentsStored() - before);
        if (!m_stopRequested)
            m_inWork.clear();
    }
    tally.counts.sheetsSkipped = transfer.sheetsSkipped();
}

} // namespace tablornis
