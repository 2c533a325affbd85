#pragma once

#include "convert/batch_conversion.h"

#include <QJsonObject>
#include <QString>

namespace tablornis {

// The sums of a run, for the last line of its report.
struct RunSums {
    QString shard;      // "K/N", or empty without --shard
    int files = 0;      // of this run's part, passed over or not
    int passedOver = 0; // done by an earlier run
    double seconds = 0;
    int status = 0;     // the exit status
    int offices = 0;    // run at once
    qint64 officeMemoryBytes = 0; // the address-space bound of each
    QString officesReason;
};

// What became of one file, as a report line gives it: the source, each
// sheet with its document and outcome, the time, the mode and the format.
QJsonObject fileRecord(const FileOutcome &outcome, const ConversionOptions &options, const QString &ended);

// The report for programs: JSON Lines appended to a file, one object for
// each file as it ends and a last one that sums up the run; before a file's
// object, one for each move of the file in work (a step begun, a block
// pasted), for a program that follows the run. Each line is
// written with one call and reaches the file at once, so a run that is
// killed leaves the lines of the files it finished, and runs that share
// the file never cut into each other's lines.
class RunReport {
public:
    RunReport() = default;
    ~RunReport();
    RunReport(const RunReport &) = delete;
    RunReport &operator=(const RunReport &) = delete;

    // Opens the file for appending, made when missing; the reason when it
    // cannot be. Without a call, the report goes nowhere.
    QString open(const QString &path);
    void fileMoved(const QString &path, const FileProgress &progress);
    void fileDone(const FileOutcome &outcome, const ConversionOptions &options);
    void finish(const RunSums &sums);

private:
    void write(const QJsonObject &record);

    int m_fd = -1;
    int m_converted = 0;
    int m_failed = 0;
    int m_stopped = 0;
    int m_documents = 0;
    int m_emptySheets = 0;
};

} // namespace tablornis
