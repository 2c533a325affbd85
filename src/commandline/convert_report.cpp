#include "convert_report.h"

#include "reports/plain_reports.h"

#include <QStringList>

#include <algorithm>

#include <sys/ioctl.h>
#include <unistd.h>

namespace tablornis {

namespace {

constexpr int widestBar = 30;

QString counted(int count, const char *singular, const char *plural)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? singular : plural));
}

// What a failure is about: the file, or one of its sheets, as the
// description begins; the whole description when it names neither.
QString subjectOf(const QString &description, const QString &path)
{
    const QString file = quoted(path) + QStringLiteral(": ");
    if (description.startsWith(file))
        return file;
    const qsizetype sheetEnd = description.indexOf(QStringLiteral(" of ") + file);
    if (description.startsWith(QStringLiteral("Sheet ")) && sheetEnd > 0)
        return description.left(sheetEnd);
    return description;
}

// One line for each problem: the first failure of the file or of a sheet
// says why; what failed after it on the same file or sheet followed from it.
// Step numbers mean nothing here; the window's box has them.
QStringList failureLines(const std::vector<StepFailure> &failures, const QString &path)
{
    QStringList subjects;
    QStringList lines;
    for (const StepFailure &failure : failures) {
        const QString subject = subjectOf(failure.description, path);
        if (subjects.contains(subject) || subjects.contains(quoted(path) + QStringLiteral(": ")))
            continue;
        subjects << subject;
        lines << QStringLiteral("failed: ") + failure.description;
    }
    return lines;
}

int terminalColumns(std::FILE *stream)
{
    winsize size = {};
    if (::ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

QString clockText(qint64 seconds)
{
    const QString minutesAndSeconds =
        QStringLiteral("%1:%2").arg(seconds / 60 % 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (seconds < 3600)
        return minutesAndSeconds;
    return QStringLiteral("%1:%2").arg(seconds / 3600).arg(minutesAndSeconds.rightJustified(5, QLatin1Char('0')));
}

} // namespace

QString durationText(qint64 ms)
{
    if (ms < 60000)
        return QStringLiteral("%1 s").arg(ms / 1000.0, 0, 'f', 1);
    const qint64 seconds = ms / 1000;
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg(seconds / 60 % 60);
}

ConvertReport::ConvertReport(std::FILE *stream, bool terminal, std::function<qint64()> elapsedMs)
    : m_stream(stream), m_terminal(terminal), m_elapsedMs(std::move(elapsedMs)),
      m_columns([stream] { return terminalColumns(stream); })
{
}

void ConvertReport::setTotal(int files)
{
    m_total = files;
    refresh();
}

void ConvertReport::line(const QString &text)
{
    // On a terminal the line takes the bar's place, and the bar follows below.
    std::fprintf(m_stream, "%s%s\n", m_terminal ? "\r\033[K" : "", qPrintable(text));
    if (m_terminal)
        drawBar();
    std::fflush(m_stream);
}

void ConvertReport::fileMoved(const QString &path, const FileProgress &progress)
{
    m_inWork[path] = progress;
    refresh();
}

void ConvertReport::fileDone(const FileOutcome &outcome)
{
    const FileProgress last = m_inWork.take(outcome.path);
    m_cellsOfEnded += last.fileCells;
    if (outcome.stopped && (last.fileCells > 0 || !last.sheetName.isEmpty()))
        m_cutIn << (last.sheetName.isEmpty()
                        ? quoted(outcome.path)
                        : QStringLiteral("sheet %1 of %2").arg(quoted(last.sheetName), quoted(outcome.path)));
    ++m_done;
    m_documents += outcome.documents;
    const QString counter = QStringLiteral("[%1/%2] ").arg(m_done).arg(m_total);
    const QString prefix = counter + outcome.path + QStringLiteral(": ");
    if (outcome.stopped) {
        ++m_cut;
        line(prefix + QStringLiteral("stopped, %1 kept").arg(counted(outcome.documents, "document", "documents")));
        return;
    }
    if (outcome.failures.empty()) {
        if (outcome.documents == 0 && outcome.sheetsSkipped > 0)
            line(prefix + QStringLiteral("0 documents: no sheet has content beyond A1:B2"));
        else if (m_terminal)
            refresh();
        else
            line(prefix + counted(outcome.documents, "document", "documents"));
        return;
    }
    ++m_failedFiles;
    if (outcome.documents > 0)
        line(prefix + counted(outcome.documents, "document", "documents"));
    // A description that names the file (and the sheet) itself needs no name before it.
    for (const QString &failure : failureLines(outcome.failures, outcome.path))
        line((failure.contains(quoted(outcome.path)) ? counter : prefix) + failure);
}

void ConvertReport::problem(const QString &text)
{
    ++m_problems;
    line(text);
}

void ConvertReport::refresh()
{
    if (!m_terminal)
        return;
    drawBar();
    std::fflush(m_stream);
}

void ConvertReport::drawBar()
{
    // The files in work count with the share of them done, so that the bar
    // and the time left move within a file.
    double filesDone = m_done;
    qint64 cells = m_cellsOfEnded;
    qint64 cellsDone = m_cellsOfEnded;
    QStringList steps; // what is under way that is not a paste
    for (const FileProgress &progress : m_inWork) {
        filesDone += progress.share();
        cells += progress.fileCells;
        cellsDone += progress.fileCellsDone;
        if (progress.step != FileProgress::Step::Pasting && !steps.contains(stepName(progress.step)))
            steps << stepName(progress.step);
    }
    QString left = QStringLiteral("time left unknown yet");
    if (filesDone > 0) {
        const qint64 elapsed = m_elapsedMs();
        left = clockText(qint64(elapsed * (m_total - filesDone) / filesDone / 1000)) + QStringLiteral(" left");
    }
    QString counts = QStringLiteral(" %1/%2 files, ").arg(m_done).arg(m_total);
    if (cells > 0)
        counts += QStringLiteral("%1/%2 cells, ").arg(groupedNumber(cellsDone), groupedNumber(cells));
    if (!steps.isEmpty())
        counts += steps.join(QStringLiteral(", ")) + QStringLiteral(", ");
    counts += counted(m_documents, "document", "documents") + QStringLiteral(", ") + left;
    // The bar takes what the terminal's width leaves, asked afresh each time,
    // so that it never wraps, also after the window was made narrower; the
    // last column stays free, where some terminals wrap at once.
    const int columns = m_columns() - 1;
    const int width = std::min<int>(widestBar, columns - static_cast<int>(counts.size()) - 2);
    QString text = counts.trimmed();
    if (width >= 5) {
        const int filled = m_total > 0 ? std::clamp(static_cast<int>(width * filesDone / m_total), 0, width) : 0;
        text = QLatin1Char('[') + QString(filled, QLatin1Char('#')) + QString(width - filled, QLatin1Char('-'))
            + QLatin1Char(']') + counts;
    }
    std::fprintf(m_stream, "\r\033[K%s", qPrintable(text.left(std::max(columns, 1))));
}

void ConvertReport::finish(bool stopped)
{
    QString files = counted(m_done, "file", "files");
    if (stopped)
        files = QStringLiteral("%1 done, %2 cut, %3 not started")
                    .arg(counted(m_done - m_cut, "file", "files"))
                    .arg(m_cut)
                    .arg(m_total - m_done);
    const QString passedOver =
        m_passedOver > 0 ? QStringLiteral(", %1 passed over as done before").arg(m_passedOver) : QString();
    const QString cutIn = m_cutIn.isEmpty() ? QString() : QStringLiteral("; stopped in ") + m_cutIn.join(QStringLiteral(", "));
    std::fprintf(m_stream, "%s%s %s: %s, %s, %d failed%s%s\n", m_terminal ? "\r\033[K" : "",
                 stopped ? "Stopped after" : "Done in", qPrintable(durationText(m_elapsedMs())),
                 qPrintable(counted(m_documents, "document", "documents")), qPrintable(files), m_failedFiles,
                 qPrintable(passedOver), qPrintable(cutIn));
    std::fflush(m_stream);
}

} // namespace tablornis
