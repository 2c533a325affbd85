// Converts files in order through the "Start Converting" handler and times each one.
// tablornis-bench [--mode keep|plain|picture|none] [--to odt|docx|pdf] (--out DIR | --beside) [--office-memory]
//                 [--stop-after S [--stop-in TEXT]] FILE...
// With --office-memory, each file is followed by "memory <files done> <office kB> <office peak kB>
// <office processor seconds>" on standard error: on a busy machine the processor time tells more than the clock.
// With --stop-after S, the run is stopped S seconds after it began (with --stop-in TEXT: after the bar's text
// first held TEXT, "storing" say), as the window's "Yes" to "Stop converting
// now?" stops it: "STOP <the bar's text>" on standard error tells where, and "stop <seconds from the stop to
// the run's end>" follows on standard output.

#include "convert/conversion_run.h"
#include "platform/failure.h"
#include "office/office_process.h"
#include "office/process_end.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <unistd.h>
#include <functional>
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

// The list of the window is the files named on the command line.
class FileArguments : public RunWindow {
public:
    explicit FileArguments(QStringList files) : m_files(std::move(files)) {}
    int itemCount() const override { return static_cast<int>(m_files.size()); }
    QString itemText(int position) const override
    {
        if (position < 1 || position > m_files.size())
            throw Failure(QStringLiteral("Index out of bounds"));
        return m_files[position - 1];
    }
    void setProgressValue(double) override {}
    void setProgressText(const QString &text) override
    {
        shown = text;
        if (onText)
            onText();
    }

    QString shown; // the bar's text
    std::function<void()> onText;

private:
    QStringList m_files;
};

class NoPointer : public PointerState {
public:
    Pointer pointer() const override { return m_pointer; }
    void setPointer(Pointer pointer) override { m_pointer = pointer; }

private:
    Pointer m_pointer = Pointer::Default;
};

// Answers every box at once and prints it on standard error.
class PrintedPrompts : public Prompts {
public:
    Answer message(const QString &text, const QString &, Buttons buttons, Icon) override
    {
        std::fprintf(stderr, "MESSAGE %s\n", qPrintable(text));
        return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
    }
    QString input(const QString &, const QString &, const QString &) override { return {}; }
    OpenFilesResult openFiles(const OpenFilesRequest &) override { return {}; }
    QString pickFolder(const QString &, const QString &) override { return {}; }
    bool openUrl(const QUrl &) override { return true; }
};

int usage()
{
    std::fprintf(stderr, "usage: tablornis-bench [--mode keep|plain|picture|none] [--to odt|docx|pdf] (--out DIR | --beside) "
                         "[--office-memory] [--stop-after SECONDS [--stop-in TEXT]] FILE...\n");
    return 2;
}

// Resident memory of every process in the office's process group, now and at its peak.
std::pair<long long, long long> officeMemoryKb(pid_t group)
{
    std::pair<long long, long long> total{0, 0};
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (group == 0 || !stat.open(QIODevice::ReadOnly))
            continue;
        // Fields after the command name: state, ppid, pgrp, ...
        const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
        if (fields.size() < 3 || fields[2].toInt() != group)
            continue;
        QFile status(QStringLiteral("/proc/%1/status").arg(entry));
        status.open(QIODevice::ReadOnly);
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                total.first += line.mid(6).trimmed().split(' ').first().toLongLong();
            else if (line.startsWith("VmHWM:"))
                total.second += line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return total;
}

std::optional<ConversionOptions> parse(const QStringList &arguments, QStringList &files, bool &reportMemory,
                                       double &stopAfter, QString &stopIn)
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
        } else if (argument == QLatin1String("--to") && i + 1 < arguments.size()) {
            const auto format = formatNamed(arguments[++i]);
            if (!format)
                return std::nullopt;
            options.to = *format;
        } else if (argument == QLatin1String("--out") && i + 1 < arguments.size()) {
            options.option4 = true;
            options.text1 = arguments[++i];
        } else if (argument == QLatin1String("--beside")) {
            options.option5 = true;
        } else if (argument == QLatin1String("--office-memory")) {
            reportMemory = true;
        } else if (argument == QLatin1String("--stop-after") && i + 1 < arguments.size()) {
            bool ok = false;
            stopAfter = arguments[++i].toDouble(&ok);
            if (!ok || stopAfter < 0)
                return std::nullopt;
        } else if (argument == QLatin1String("--stop-in") && i + 1 < arguments.size()) {
            stopIn = arguments[++i];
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
    bool reportMemory = false;
    double stopAfter = -1;
    QString stopIn;
    const auto parsed = parse(QCoreApplication::arguments().mid(1), files, reportMemory, stopAfter, stopIn);
    if (!parsed)
        return usage();
    options.value = *parsed;

    OfficeProcess office(OfficeSetup::forThisCopy());
    ProcessEnd programEnd(office);
    endProgramOnSignals(programEnd, &app);
    StderrReporter reporter;
    FileArguments window(files);
    NoPointer pointer;
    PrintedPrompts prompts;
    ConversionRun run({window, options, pointer, prompts, reporter, office});

    QElapsedTimer total;
    total.start();
    QElapsedTimer timer;
    timer.start();
    int filesDone = 0;
    int documents = 0;
    run.fileDone = [&](const QString &path, int stored) {
        std::printf("%.3f\t%d\t%s\n", timer.restart() / 1000.0, stored, qPrintable(path));
        std::fflush(stdout);
        documents += stored;
        ++filesDone;
        if (reportMemory) {
            const auto [now, peak] = officeMemoryKb(office.processGroup());
            std::fprintf(stderr, "memory %d %lld %lld %.1f\n", filesDone, now, peak,
                         double(office.processorTime()) / double(sysconf(_SC_CLK_TCK)));
        }
    };
    // The timer fires wherever the run yields, also in the middle of a call into the office.
    QElapsedTimer sinceStop;
    const auto stopLater = [&] {
        QTimer::singleShot(static_cast<int>(stopAfter * 1000), [&] {
            std::fprintf(stderr, "STOP %s\n", qPrintable(window.shown));
            sinceStop.start();
            run.stopNow();
        });
    };
    if (stopAfter >= 0 && stopIn.isEmpty())
        stopLater();
    window.onText = [&] {
        if (!stopIn.isEmpty() && window.shown.contains(stopIn)) {
            stopIn.clear();
            stopLater();
        }
    };
    run.PushButton2_Click();
    if (sinceStop.isValid())
        std::printf("stop %.3f\n", sinceStop.elapsed() / 1000.0);
    std::printf("total %.3f files %d documents %d\n", total.elapsed() / 1000.0, filesDone, documents);
    leaveProcess(0);
}
