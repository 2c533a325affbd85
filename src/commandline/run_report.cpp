/*
 * Writes the JSON Lines report of a conversion run. fileMoved adds a progress line while a file is
 * in work. fileDone counts the file's outcome and adds the file line that fileRecord builds.
 * finish adds the summary from those counts and the caller's sums. All of them go through write,
 * which drops every line until open has given a descriptor, so a run without a report file calls
 * the same methods and writes nothing.
 */
#include "run_report.h"

#include "commandline/convert_arguments.h"
#include "reports/plain_reports.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tablornis {

namespace {

// The first failure that is about the subject ("Sheet "S" of "book.ods": ..."), or empty.
QString reasonAbout(const std::vector<StepFailure> &failures, const QString &subject)
{
    // Matching is by prefix, so only a description that begins with the sheet's subject counts,
    // and the first such one in report order wins.
    for (const StepFailure &failure : failures)
        if (failure.description.startsWith(subject))
            return failure.description;
    return {};
}

QString fileOutcomeName(const FileOutcome &outcome)
{
    // Stopped wins over failed: a file cut by a stop reports "stopped" even with failures, which
    // is the same order fileDone counts in.
    if (outcome.stopped)
        return QStringLiteral("stopped");
    return outcome.failures.empty() ? QStringLiteral("converted") : QStringLiteral("failed");
}

} // namespace

QJsonObject fileRecord(const FileOutcome &outcome, const ConversionOptions &options, const QString &ended)
{
    QJsonArray sheets;
    QStringList sheetSubjects;
    for (const SheetEnd &end : outcome.sheets) {
        QJsonObject sheet{{QStringLiteral("sheet"), end.sheet}};
        // The same subject is used below to find the file's own reason, so a failure that names
        // this sheet is never also the file's reason.
        const QString subject = QStringLiteral("Sheet %1 of %2: ").arg(quoted(end.sheet), quoted(outcome.path));
        sheetSubjects << subject;
        // A sheet without a name is not matched by subject; if it failed, it falls back to the
        // file's first failure below.
        const QString reason = end.sheet.isEmpty() ? QString() : reasonAbout(outcome.failures, subject);
        if (!end.document.isEmpty())
            sheet.insert(QStringLiteral("document"), sourceKey(end.document));
        // A sheet failed when a failure names it, or when it stored no document and was not empty.
        if (!reason.isEmpty() || (end.document.isEmpty() && !end.empty)) {
            sheet.insert(QStringLiteral("outcome"), QStringLiteral("failed"));
            // A sheet whose failure names no sheet (its name could not be read) has the file's.
            sheet.insert(QStringLiteral("reason"),
                         reason.isEmpty() && !outcome.failures.empty() ? outcome.failures.front().description : reason);
        } else {
            sheet.insert(QStringLiteral("outcome"), end.empty ? QStringLiteral("empty") : QStringLiteral("stored"));
        }
        sheets.append(sheet);
    }
    // Seconds are rounded to milliseconds: 1.23456 gives qRound(1234.56) = 1235, so 1.235.
    QJsonObject record{{QStringLiteral("record"), QStringLiteral("file")},
                       {QStringLiteral("source"), sourceKey(outcome.path)},
                       {QStringLiteral("mode"), modeName(options)},
                       {QStringLiteral("to"), QLatin1String(traitsOf(options.to).name)},
                       {QStringLiteral("outcome"), fileOutcomeName(outcome)},
                       {QStringLiteral("sheets"), sheets},
                       {QStringLiteral("seconds"), qRound(outcome.seconds * 1000) / 1000.0},
                       {QStringLiteral("ended"), ended}};
    // What failed that is no sheet's: the file could not be opened, or the like.
    for (const StepFailure &failure : outcome.failures)
        if (std::none_of(sheetSubjects.cbegin(), sheetSubjects.cend(),
                         [&](const QString &subject) { return failure.description.startsWith(subject); })) {
            // Only the first failure that names no sheet of this file becomes the file's reason.
            record.insert(QStringLiteral("reason"), failure.description);
            break;
        }
    // machine_problem appears only when the batch found one after a failure.
    if (!outcome.machineProblem.isEmpty())
        record.insert(QStringLiteral("machine_problem"), outcome.machineProblem);
    return record;
}

RunReport::~RunReport()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString RunReport::open(const QString &path)
{
    // O_APPEND puts each write at the end even when other runs share the file. O_CLOEXEC keeps the
    // descriptor out of programs started with exec. A new file gets mode 0644 less the umask.
    m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    // m_fd stays negative here, so every later write is dropped.
    if (m_fd < 0)
        return QStringLiteral("the report %1 cannot be written: %2.")
            .arg(quoted(path), QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

void RunReport::fileMoved(const QString &path, const FileProgress &progress)
{
    QJsonObject record{{QStringLiteral("record"), QStringLiteral("progress")},
                       {QStringLiteral("source"), sourceKey(path)},
                       {QStringLiteral("step"), stepName(progress.step)}};
    // A count of zero is left out rather than written as 0.
    if (progress.sheets > 0)
        record.insert(QStringLiteral("sheets"), progress.sheets);
    if (!progress.sheetName.isEmpty()) {
        record.insert(QStringLiteral("sheet"), progress.sheetName);
        // progress.sheet counts from zero, while the report counts from one.
        record.insert(QStringLiteral("sheet_number"), progress.sheet + 1);
        record.insert(QStringLiteral("cells"), progress.sheetCells);
        record.insert(QStringLiteral("cells_done"), progress.cellsDone);
    }
    write(record);
}

void RunReport::fileDone(const FileOutcome &outcome, const ConversionOptions &options)
{
    if (outcome.stopped)
        ++m_stopped;
    else if (outcome.failures.empty())
        ++m_converted;
    else
        ++m_failed;
    m_documents += outcome.documents;
    m_emptySheets += outcome.sheetsSkipped;
    // The end time is taken when fileDone runs, in UTC with milliseconds.
    write(fileRecord(outcome, options, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)));
}

void RunReport::finish(const RunSums &sums)
{
    // not_started is what is left: 10 files with 2 passed over, 5 converted, 1 failed and 1
    // stopped leave 1.
    QJsonObject record{{QStringLiteral("record"), QStringLiteral("summary")},
                       {QStringLiteral("files"), sums.files},
                       {QStringLiteral("converted"), m_converted},
                       {QStringLiteral("failed"), m_failed},
                       {QStringLiteral("stopped"), m_stopped},
                       {QStringLiteral("passed_over"), sums.passedOver},
                       {QStringLiteral("not_started"),
                        sums.files - sums.passedOver - m_converted - m_failed - m_stopped},
                       {QStringLiteral("documents"), m_documents},
                       {QStringLiteral("empty_sheets"), m_emptySheets},
                       {QStringLiteral("seconds"), qRound(sums.seconds * 1000) / 1000.0},
                       {QStringLiteral("status"), sums.status},
                       {QStringLiteral("offices"), sums.offices},
                       {QStringLiteral("office_memory_bytes"), sums.officeMemoryBytes},
                       {QStringLiteral("offices_reason"), sums.officesReason}};
    if (!sums.shard.isEmpty())
        record.insert(QStringLiteral("shard"), sums.shard);
    write(record);
}

void RunReport::write(const QJsonObject &record)
{
    if (m_fd < 0)
        return;
    // Compact JSON holds no raw newline, so the appended '\n' is the only one and each record is
    // exactly one line.
    const QByteArray line = QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
    // A full disk loses the line, not the run.
    qsizetype written = 0;
    // A short write goes on from where it stopped and EINTR retries. Any other error, or a write
    // of zero bytes, drops the rest of the line and returns, so reporting never ends the run.
    while (written < line.size()) {
        const ssize_t n = ::write(m_fd, line.constData() + written, static_cast<size_t>(line.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        written += n;
    }
}

} // namespace tablornis
