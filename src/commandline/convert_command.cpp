#include "convert_command.h"

#include "convert/batch_conversion.h"
#include "commandline/convert_arguments.h"
#include "commandline/convert_report.h"
#include "commandline/convert_sources.h"
#include "office/office_process.h"
#include "platform/program_end.h"

#include "build_config.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace tablornis {

namespace {

constexpr int usageStatus = 2;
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
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        std::printf("%s", qPrintable(convertHelp(defaultJobsHere(), officeLogFile(cache))));
        return 0;
    }
    if (arguments.version) {
        std::printf("tablornis %s\n", build::version);
        return 0;
    }
    if (findSoffice().isEmpty()) {
        say(QStringLiteral("LibreOffice is needed for the conversion and was not found on this computer."));
        return 1;
    }
    if (!officeCache().problem.isEmpty())
        say(officeCache().problem);
    if (officeCache().folder.isEmpty())
        return 1;

    const FixedOptions options(arguments.options);
    BatchConversion batch(options, &OfficeSetup::forThisCopy, arguments.limits);
    StopBatch stopBatch(batch);
    endProgramOnSignals(stopBatch, &app);

    QElapsedTimer clock;
    clock.start();
    ConvertReport report(stderr, isatty(STDERR_FILENO) != 0, [&clock] { return clock.elapsed(); });
    const std::vector<BatchFile> files =
        ConvertSources(arguments.paths, arguments.extension, [&](const QString &text) { report.problem(text); });
    // Each path that gave no file has said so.
    if (files.empty())
        return 1;
    report.setTotal(static_cast<int>(files.size()));

    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&report] { report.refresh(); });
    ticker.start(1000);
    batch.run(files, arguments.jobs, [&](const FileOutcome &outcome) { report.fileDone(outcome); });
    ticker.stop();
    report.finish(batch.stopped());

    if (batch.stopped())
        return stoppedStatus;
    return report.anyFailure() ? 1 : 0;
}

} // namespace tablornis
