/*
 * Runs the command-line batch conversion. Arguments are parsed, a LibreOffice install is checked
 * for, and a scratch folder is prepared; one BatchConversion then runs over the expanded source
 * list. Every job gets its own office profile and pipe. Progress and outcomes go to a
 * ConvertReport on stderr, refreshed once a second. A termination signal stops the batch through
 * StopBatch, which still lets the summary print. The exit status tells a stop, usage error,
 * failure and success apart.
 */
#include "convert_command.h"

#include "convert/batch_conversion.h"
#include "convert_arguments.h"
#include "convert_report.h"
#include "convert_sources.h"
#include "platform/office_process.h"
#include "platform/program_end.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace tablornis {

namespace {

// Returned for an argument error, after the error and the usage text.
constexpr int usageStatus = 2;
// Returned when a signal stopped the batch, even if some files failed.
constexpr int stoppedStatus = 130;

// A termination signal stops the batch: every office ends, and the run
// returns to print its summary.
class StopBatch : public ProgramEnd {
public:
    explicit StopBatch(BatchConversion &batch) : m_batch(batch) {}
    // Only asks the batch to stop; runConvertCommand then carries on to print the report.
    void endProgram() override { m_batch.stop(); }

private:
    BatchConversion &m_batch;
};

// Every job gets an office of its own: own pipe, own profile in the run's
// scratch folder.
BatchConversion::OfficeSetups privateOffices(const QString &scratch)
{
    // The captured count rises with each call, so successive jobs get office-1, office-2, … and
    // pipes named after this process's ID and that number, which keeps concurrent offices apart.
    return [scratch, count = 0]() mutable {
        OfficeSetup setup = OfficeSetup::forCurrentUser();
        ++count;
        setup.profileDir = QStringLiteral("%1/office-%2").arg(scratch).arg(count);
        setup.pipeName = QStringLiteral("tablornis-%1-%2").arg(QCoreApplication::applicationPid()).arg(count);
        return setup;
    };
}

} // namespace

bool isConvertCommand(int argc, char **argv)
{
    // Either flag anywhere after the program name selects this mode.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--convert") == 0 || std::strcmp(argv[i], "--help") == 0)
            return true;
    return false;
}

int runConvertCommand(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tablornis"));

    // mid(1) drops the program name; the machine's ideal thread count is handed to the parser.
    const auto parsed = parseConvertArguments(QCoreApplication::arguments().mid(1), QThread::idealThreadCount());
    if (const QString *error = std::get_if<QString>(&parsed)) {
        std::fprintf(stderr, "tablornis: %s\n%s", qPrintable(*error), qPrintable(convertUsage()));
        return usageStatus;
    }
    const ConvertArguments &arguments = std::get<ConvertArguments>(parsed);
    if (arguments.help) {
        std::printf("%s", qPrintable(convertHelp()));
        return 0;
    }
    if (findSoffice().isEmpty()) {
        std::fprintf(stderr, "tablornis: LibreOffice is needed for the conversion and was not found on this computer.\n");
        return 1;
    }

    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/tablornis-XXXXXX"));
    // The offices put their own temporary files there too, since an office
    // that is ended leaves them behind; the folder goes with the run.
    const QString officeTemp = scratch.filePath(QStringLiteral("tmp"));
    QDir().mkpath(officeTemp);
    // Child processes inherit TMPDIR, so offices started after this line write their temporary
    // files into the scratch folder, which QTemporaryDir removes when it goes out of scope.
    qputenv("TMPDIR", QFile::encodeName(officeTemp));
    const FixedOptions options(arguments.options);
    BatchConversion batch(options, privateOffices(scratch.path()));
    StopBatch stopBatch(batch);
    // Must be set up before the run starts, so a signal during the batch reaches stopBatch.
    endProgramOnSignals(stopBatch, &app);

    QElapsedTimer clock;
    clock.start();
    // Whether stderr is a terminal is passed to the report; elapsed time is read from the clock
    // started just above.
    ConvertReport report(stderr, isatty(STDERR_FILENO) != 0, [&clock] { return clock.elapsed(); });
    const QStringList files =
        ConvertSources(arguments.paths, arguments.extension, [&](const QString &text) { report.problem(text); });
    // The total is known only after the sources are expanded, and is set before any file is done.
    report.setTotal(static_cast<int>(files.size()));

    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&report] { report.refresh(); });
    ticker.start(1000);
    // Each finished file's outcome goes to the report as it arrives.
    batch.run(files, arguments.jobs, [&](const FileOutcome &outcome) { report.fileDone(outcome); });
    ticker.stop();
    report.finish(batch.stopped());

    // A stop takes precedence over failures; otherwise any failure gives 1.
    if (batch.stopped())
        return stoppedStatus;
    return report.anyFailure() ? 1 : 0;
}

} // namespace tablornis
