#include "convert_command.h"

#include "convert/batch_conversion.h"
#include "commandline/convert_arguments.h"
#include "commandline/convert_report.h"
#include "commandline/convert_sources.h"
#include "office/office_process.h"
#include "platform/program_end.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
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

} // namespace

int runConvertCommand(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The names place the prepared office profile, shared with the window.
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrafel"));
    QCoreApplication::setApplicationName(QStringLiteral("Tablornis"));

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

    // The offices keep their temporary files in a folder that goes with the
    // run, since an office that is ended leaves them behind.
    const QTemporaryDir officeTemp(QDir::tempPath() + QStringLiteral("/tablornis-XXXXXX"));
    qputenv("TMPDIR", QFile::encodeName(officeTemp.path()));
    const FixedOptions options(arguments.options);
    BatchConversion batch(options, &OfficeSetup::forThisCopy);
    StopBatch stopBatch(batch);
    endProgramOnSignals(stopBatch, &app);

    QElapsedTimer clock;
    clock.start();
    ConvertReport report(stderr, isatty(STDERR_FILENO) != 0, [&clock] { return clock.elapsed(); });
    const QStringList files =
        ConvertSources(arguments.paths, arguments.extension, [&](const QString &text) { report.problem(text); });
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
