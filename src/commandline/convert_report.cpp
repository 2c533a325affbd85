#include "convert_report.h"

#include "convert/plain_reports.h"

#include <QStringList>

namespace tablornis {

namespace {

constexpr int barWidth = 30;

QString counted(int count, const char *singular, const char *plural)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? singular : plural));
}

// Failures of one file with the same description share a line, with all their steps.
QStringList failureLines(const std::vector<StepFailure> &failures)
{
    QStringList descriptions;
    QList<QStringList> steps;
    for (const StepFailure &failure : failures) {
        qsizetype index = descriptions.indexOf(failure.description);
        if (index < 0) {
            index = descriptions.size();
            descriptions << failure.description;
            steps.append(QStringList());
        }
        steps[index] << QString::number(failure.line);
    }
    QStringList lines;
    for (qsizetype i = 0; i < descriptions.size(); ++i)
        lines << QStringLiteral("failed: %1 (%2 %3)")
                     .arg(descriptions[i], QLatin1String(steps[i].size() == 1 ? "step" : "steps"),
                          steps[i].join(QStringLiteral(", ")));
    return lines;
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
    : m_stream(stream), m_terminal(terminal), m_elapsedMs(std::move(elapsedMs))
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

void ConvertReport::fileDone(const FileOutcome &outcome)
{
    ++m_done;
    m_documents += outcome.documents;
    const QString counter = QStringLiteral("[%1/%2] ").arg(m_done).arg(m_total);
    const QString prefix = counter + outcome.path + QStringLiteral(": ");
    if (outcome.stopped) {
        line(prefix + QStringLiteral("stopped, %1 kept").arg(counted(outcome.documents, "document", "documents")));
        return;
    }
    if (outcome.failures.empty()) {
        if (m_terminal)
            refresh();
        else
            line(prefix + counted(outcome.documents, "document", "documents"));
        return;
    }
    ++m_failedFiles;
    if (outcome.documents > 0)
        line(prefix + counted(outcome.documents, "document", "documents"));
    // A description that names the file (and the sheet) itself needs no name before it.
    for (const QString &failure : failureLines(outcome.failures))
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
    const int filled = m_total > 0 ? barWidth * m_done / m_total : 0;
    QString left = QStringLiteral("time left unknown yet");
    if (m_done > 0) {
        const qint64 elapsed = m_elapsedMs();
        left = clockText(elapsed * (m_total - m_done) / m_done / 1000) + QStringLiteral(" left");
    }
    std::fprintf(m_stream, "\r\033[K[%s%s] %d/%d files, %s, %s", qPrintable(QString(filled, QLatin1Char('#'))),
                 qPrintable(QString(barWidth - filled, QLatin1Char('-'))), m_done, m_total,
                 qPrintable(counted(m_documents, "document", "documents")), qPrintable(left));
}

void ConvertReport::finish(bool stopped)
{
    const QString files = stopped ? QStringLiteral("%1 of %2 files").arg(m_done).arg(m_total)
                                  : counted(m_done, "file", "files");
    std::fprintf(m_stream, "%s%s %s: %s, %s, %d failed\n", m_terminal ? "\r\033[K" : "",
                 stopped ? "Stopped after" : "Done in", qPrintable(durationText(m_elapsedMs())),
                 qPrintable(counted(m_documents, "document", "documents")), qPrintable(files), m_failedFiles);
    std::fflush(m_stream);
}

} // namespace tablornis
