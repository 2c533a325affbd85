// Converts files in order through the conversion engine and times each one.
// tablornis-bench [--mode keep|plain|picture|none] (--out DIR | --beside) FILE...

#include "convert/sheet_transfer.h"
#include "convert/wait_seconds.h"
#include "platform/office_process.h"
#include "platform/trap.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>
#include <optional>

using namespace tablornis;

namespace {

class StderrReporter : public ErrorReporter {
public:
    void report(const QString &, const QString &description, int line) override
    {
        std::fprintf(stderr, "ERROR %d %s\n", line, qPrintable(description));
    }
};

class FixedOptions : public OptionsSource {
public:
    ConversionOptions value;
    ConversionOptions options() const override { return value; }
};

int usage()
{
    std::fprintf(stderr, "usage: tablornis-bench [--mode keep|plain|picture|none] (--out DIR | --beside) FILE...\n");
    return 2;
}

std::optional<ConversionOptions> parse(const QStringList &arguments, QStringList &files)
{
    ConversionOptions options;
    options.option4 = options.option5 = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--mode") && i + 1 < arguments.size()) {
            const QString mode = arguments[++i];
            if (mode != QLatin1String("keep") && mode != QLatin1String("plain") && mode != QLatin1String("picture")
                && mode != QLatin1String("none"))
                return std::nullopt;
            options.option1 = mode == QLatin1String("keep");
            options.option2 = mode == QLatin1String("plain");
            options.option3 = mode == QLatin1String("picture");
        } else if (argument == QLatin1String("--out") && i + 1 < arguments.size()) {
            options.option4 = true;
            options.text1 = arguments[++i];
        } else if (argument == QLatin1String("--beside")) {
            options.option5 = true;
        } else if (argument.startsWith(QLatin1String("--"))) {
            return std::nullopt;
        } else {
            files << argument;
        }
    }
    if (files.isEmpty() || options.option4 == options.option5)
        return std::nullopt;
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrafel"));
    QCoreApplication::setApplicationName(QStringLiteral("Tablornis"));

    QStringList files;
    FixedOptions options;
    const auto parsed = parse(QCoreApplication::arguments().mid(1), files);
    if (!parsed)
        return usage();
    options.value = *parsed;

    OfficeProcess office(OfficeSetup::forCurrentUser());
    StderrReporter reporter;
    SheetTransfer transfer(office, options, [](double seconds) { WaitSeconds(seconds); },
                           [] { QCoreApplication::processEvents(); });

    QElapsedTimer total;
    total.start();
    for (const QString &file : files) {
        QElapsedTimer timer;
        timer.start();
        const int before = transfer.documentsStored();
        Trap trap(reporter, QStringLiteral("tablornis-bench"));
        transfer.convertFile(trap, file);
        std::printf("%.3f\t%d\t%s\n", timer.elapsed() / 1000.0, transfer.documentsStored() - before, qPrintable(file));
        std::fflush(stdout);
    }
    std::printf("total %.3f files %lld documents %d\n", total.elapsed() / 1000.0, static_cast<long long>(files.size()),
                transfer.documentsStored());
    return 0;
}
