/*
 * Runs the conversion of the window's file list when the button is pressed. It refuses to start
 * while a run is under way, when the list is empty, or when the output folder is missing or takes
 * no document; otherwise it hands each listed file to one SheetTransfer, in list order. Each step
 * goes through a Trap whose reports pass through a Tally, so a file that drew any report counts as
 * a file with failures. Progress is shown per file, the stop flag is checked between files, and a
 * closing message sums up the counts.
 */
#include "conversion_run.h"

#include "platform/path_helpers.h"
#include "platform/app_title.h"
#include "reports/plain_reports.h"
#include "transfer/run_outputs.h"
#include "transfer/sheet_transfer.h"
#include "platform/wait_seconds.h"

#include <QCoreApplication>
#include <QSet>

namespace tablornis {

namespace {

const QString location = QStringLiteral("Quenlora2021/08/31.Form1.PushButton2_Click");

// The singular is chosen only for exactly 1, so 0 reads "0 files" and 1 reads "1 file".
QString counted(int count, const char *singular, const char *plural)
{
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? singular : plural));
}

} // namespace

// Passes every report on, and counts what the run did.
class ConversionRun::Tally : public ErrorReporter {
public:
    explicit Tally(ErrorReporter &shown) : m_shown(shown) {}
    // Each report is counted before it is passed on, so convertItems can tell whether a file drew
    // any report by comparing the count before and after that file.
    void report(const QString &where, const QString &description, int line) override
    {
        ++reports;
        m_shown.report(where, description, line);
    }
    int reports = 0;
    Counts counts;

private:
    ErrorReporter &m_shown;
};

// For example, a finished run of 3 files, 2 documents, no skipped sheet and 1 failing file gives
// "Done.", a blank line, "2 documents written from 3 files.", then "1 file had failures."; the
// skipped-sheet line appears only when some sheet was skipped.
QString ConversionRun::closingMessage(bool stopped, const Counts &counts)
{
    QString text = stopped ? QStringLiteral("Stopped.") : QStringLiteral("Done.");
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
    Tally tally(m.errors);
    Trap t(tally, location);
    // A press while a run is under way leaves at once, without touching the flags that run owns.
    if (t.leaveIf(100, [&] { return IsConverting; }))
        return;
    t.step(102, [&] {
        IsConverting = true;
        m_stopRequested = false;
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
            // The problem is placed at the start of a sentence, so its first character is raised
            // to upper case; the condition above guarantees it is not empty.
            folderProblem[0] = folderProblem[0].toUpper();
            message(folderProblem + QStringLiteral(" Please select another folder."));
        });
    } else {
        m.window.showRunning(true);
        convertItems(t, tally);
        t.step(214, [&] { m.pointer.setPointer(Pointer::Default); });
        m.window.showRunning(false);
        t.step(216, [&] { m.window.setProgressValue(0); });
        t.step(218, [&] { m.window.setProgressText(QStringLiteral("Progress Bar")); });
        t.step(220, [&] { message(closingMessage(m_stopRequested, tally.counts)); });
    }
    // This runs on every branch, so a refused start leaves the button able to start a run again.
    t.step(226, [&] { IsConverting = false; });
}

void ConversionRun::convertItems(Trap &t, Tally &tally)
{
    SheetTransfer transfer(m.office, m.options, [](double seconds) { WaitSeconds(seconds); },
                           [] { QCoreApplication::processEvents(); });
    // The transfer is given the same stop flag that ends the loop below.
    transfer.stopBeforeNextSheet = [this] { return m_stopRequested; };
    // The bound is read once, so items added during the run are not converted in it.
    int bound = 0;
    t.step(108, [&] { bound = m.window.itemCount(); });
    QString sourcePath;
    QSet<QString> converted;
    // Positions count from 1, as itemText expects.
    for (int item = 1; item <= bound && !m_stopRequested; ++item) {
        // A position that is gone (the list was edited meanwhile) is skipped,
        // rather than converting the previous path again; so is a file the
        // list holds twice, whose documents are made already.
        if (!t.step(110, [&] { sourcePath = m.window.itemText(item); }))
            continue;
        // Files are matched by their sourceKey, not by the raw text of the path.
        const QString key = sourceKey(sourcePath);
        if (converted.contains(key))
            continue;
        converted.insert(key);
        t.step(112, [&] {
            const int count = m.window.itemCount();
            if (count == 0)
                throw Failure(QStringLiteral("Division by zero"));
            // The bar uses the list's current count; for example, item 2 of 4 gives 50.
            m.window.setProgressValue(double(item) / count * 100);
        });
        t.step(114, [&] {
            m.window.setProgressText(QStringLiteral("Processing: ") + GetFileNamePart(sourcePath));
        });
        // Lets the window repaint and take a stop pressed meanwhile, before the file begins.
        t.step(116, [&] { QCoreApplication::processEvents(); });
        if (m_stopRequested) // asked while the bar was shown: no file is begun
            break;
        t.step(118, [&] { m.pointer.setPointer(Pointer::Busy); });
        // Documents and reports are counted from snapshots taken before the file, because the
        // transfer and the tally both keep totals over the whole run.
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
    }
    // Skipped sheets come from the transfer's own total, read once after the last file.
    tally.counts.sheetsSkipped = transfer.sheetsSkipped();
}

} // namespace tablornis
