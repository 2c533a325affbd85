#include "convert_command.h"

#include "convert/batch_conversion.h"
#include "commandline/convert_arguments.h"
#include "commandline/convert_report.h"
#include "commandline/convert_sources.h"
#include "commandline/earlier_run.h"
#include "commandline/office_count.h"
#include "commandline/run_report.h"
#include "reports/plain_reports.h"
#include "office/office_process.h"
#include "office/temp_folders.h"
#include "platform/convert_command_line.h"
#include "platform/program_end.h"

#include "build_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace tablornis {

namespace {

constexpr int failedStatus = 1;
constexpr int usageStatus = 2;
constexpr int machineStatus = machineCannotConvertStatus;
constexpr int stoppedStatus = 130;

// A termination signal stops the batch: every office ends, and the run
// returns to print its summary.
class StopBatch : public ProgramEnd {
public:
    explicit StopBatch(BatchConversion &batch) : m_batch(batch) {}
    void endProgram() override { m_batch.stop(); }

private:
    BatchConversion &m_batch;
};

void say(const QString &text)
{
    std::fprintf(stderr, "tablornis: %s\n", qPrintable(text));
}

// Why this machine cannot convert before anything starts, or empty.
QString machineProblemAtStart(const ConvertArguments &arguments)
{
    if (findSoffice().isEmpty())
        return QStringLiteral("LibreOffice is needed for the conversion and was not found on this computer.");
    if (const QString problem = pipeFolderProblem(); !problem.isEmpty())
        return problem;
    if (const QString problem = tempFolderProblem(programTempFolder()); !problem.isEmpty())
        return problem;
    if (officeCache().folder.isEmpty())
        return officeCache().problem;
    if (arguments.options.option4)
        return folderWriteProblem(arguments.options.text1);
    return {};
}

// This run's files: its part of the paths' files, less those an earlier run finished.
struct RunFiles {
    std::vector<BatchFile> files;
    int inPart = 0;
    int passedOver = 0;
};

RunFiles runFiles(const ConvertArguments &arguments, const std::vector<BatchFile> &found)
{
    RunFiles result;
    const std::vector<BatchFile> part = arguments.shard ? filesOfShard(found, *arguments.shard) : found;
    result.inPart = static_cast<int>(part.size());
    if (!arguments.skipDone) {
        result.files = part;
        return result;
    }
    const EarlierRun earlier(arguments.report);
    for (const BatchFile &file : part) {
        if (earlier.done(file, outputFolderOf(arguments.options, file), arguments.options))
            ++result.passedOver;
        else
            result.files.push_back(file);
    }
    return result;
}

int exitStatus(const QString &machineProblem, bool stopped, bool anyFailure)
{
    if (!machineProblem.isEmpty())
        return machineStatus;
    if (stopped)
        return stoppedStatus;
    return anyFailure ? failedStatus : 0;
}

} // namespace

int runConvertCommand(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The names place the prepared office profile, shared with the window.
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrafel"));
    QCoreApplication::setApplicationName(QStringLiteral("Tablornis"));

    const auto parsed = parseConvertArguments(QCoreApplication::arguments().mid(1), defaultJobsHere());
    if (const QString *error = std::get_if<QString>(&parsed)) {
        std::fprintf(stderr, "tablornis: %s\n%s", qPrintable(*error), qPrintable(convertUsage()));
        return usageStatus;
    }
    const ConvertArguments &arguments = std::get<ConvertArguments>(parsed);
    if (arguments.help) {
        const QString cache = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
        std::printf("%s", qPrintable(convertHelp(defaultJobsHere(), officeLogFile(cache))));
        return 0;
    }
    if (arguments.version) {
        std::printf("tablornis %s\n", build::version);
        return 0;
    }
    if (const QString problem = machineProblemAtStart(arguments); !problem.isEmpty()) {
        say(problem);
        return machineStatus;
    }
    // A cache folder that could not be made is told, and a temporary one serves.
    if (!officeCache().problem.isEmpty())
        say(officeCache().problem);
    RunReport runReport;
    if (!arguments.report.isEmpty()) {
        if (const QString problem = runReport.open(arguments.report); !problem.isEmpty()) {
            say(problem);
            return machineStatus;
        }
    }

    const FixedOptions options(arguments.options);
    BatchConversion batch(options, &OfficeSetup::forThisCopy, arguments.limits);
    StopBatch stopBatch(batch);
    endProgramOnSignals(stopBatch, &app);

    QElapsedTimer clock;
    clock.start();
    ConvertReport report(stderr, isatty(STDERR_FILENO) != 0, [&clock] { return clock.elapsed(); });
    const std::vector<BatchFile> found =
        ConvertSources(arguments.paths, arguments.extension, [&](const QString &text) { report.problem(text); });
    // Each path that gave no file has said so.
    if (found.empty())
        return failedStatus;
    const RunFiles files = runFiles(arguments, found);
    report.setPassedOver(files.passedOver);
    report.setTotal(static_cast<int>(files.files.size()));
    // As the batch starts them: no more offices than files.
    const int offices = std::min(arguments.jobs, static_cast<int>(files.files.size()));
    const qint64 boundEach = officeMemoryBound(offices);
    // In the report's summary: the lines on standard error say nothing of what went right.
    const QString officesReason = officesText(offices, arguments.jobsGiven, processLimits(), boundEach);

    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&report] { report.refresh(); });
    ticker.start(1000);
    QString machineProblem;
    batch.run(files.files, arguments.jobs, [&](const FileOutcome &outcome) {
        // The line for programs first: once a file's line is read, its record is there.
        runReport.fileDone(outcome, arguments.options);
        report.fileDone(outcome);
        // The files left would fail here for the same reason: another machine may take them.
        if (!outcome.machineProblem.isEmpty() && machineProblem.isEmpty()) {
            machineProblem = outcome.machineProblem;
            report.problem(QStringLiteral("this computer cannot convert: ") + machineProblem);
            batch.stop();
        }
    }, [&](const QString &path, const FileProgress &progress) {
        runReport.fileMoved(path, progress);
        report.fileMoved(path, progress);
    });
    ticker.stop();
    report.finish(batch.stopped());

    const int status = exitStatus(machineProblem, batch.stopped(), report.anyFailure());
    const QString shard =
        arguments.shard ? QStringLiteral("%1/%2").arg(arguments.shard->index).arg(arguments.shard->count) : QString();
    runReport.finish({shard, files.inPart, files.passedOver, clock.elapsed() / 1000.0, status, offices, boundEach,
                      officesReason});
    return status;
}

} // namespace tablornis
