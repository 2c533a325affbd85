/*
 * Turns the words after the program name into ConvertArguments or an error text, and supplies the
 * usage and help texts. parseConvertArguments registers every option with QCommandLineParser and
 * answers --help and --version before any other check. It then requires --convert and passes the
 * parser to applyValues. applyValues checks mode, format, jobs, extension, cell limit and the
 * output choice, then hands over to applyManyMachines for the shard and report options. The first
 * failed check returns its text as the variant's QString, so nothing after it is read.
 */
#include "convert_arguments.h"

#include "platform/path_helpers.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace tablornis {

namespace {

using Parsed = std::variant<ConvertArguments, QString>;

// Sets exactly one of option1 (keep), option2 (plain) and option3 (picture); an unknown name
// returns false before any flag is touched, so the options stay as they were.
bool setMode(ConversionOptions &options, const QString &mode)
{
    if (mode != QLatin1String("keep") && mode != QLatin1String("plain") && mode != QLatin1String("picture"))
        return false;
    options.option1 = mode == QLatin1String("keep");
    options.option2 = mode == QLatin1String("plain");
    options.option3 = mode == QLatin1String("picture");
    return true;
}

// Each option is built once and used both to register it and to read it, so its name is written in
// one place; those given a value name take an argument.
struct Options {
    QCommandLineOption convert{QStringLiteral("convert")};
    QCommandLineOption mode{QStringLiteral("mode"), {}, QStringLiteral("MODE")};
    QCommandLineOption to{QStringLiteral("to"), {}, QStringLiteral("FORMAT")};
    QCommandLineOption out{QStringLiteral("out"), {}, QStringLiteral("DIR")};
    QCommandLineOption beside{QStringLiteral("beside")};
    QCommandLineOption jobs{QStringLiteral("jobs"), {}, QStringLiteral("N")};
    QCommandLineOption ext{QStringLiteral("ext"), {}, QStringLiteral("EXT")};
    QCommandLineOption shard{QStringLiteral("shard"), {}, QStringLiteral("K/N")};
    QCommandLineOption report{QStringLiteral("report"), {}, QStringLiteral("FILE")};
    QCommandLineOption skipDone{QStringLiteral("skip-done")};
    QCommandLineOption maxCells{QStringLiteral("max-cells"), {}, QStringLiteral("N")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption version{QStringLiteral("version")};
};

// Checks in order and stops at the first problem: a shard that parseShard refuses, --report given
// an empty value, a report whose folder does not exist, or --skip-done without a report.
std::optional<QString> applyManyMachines(const QCommandLineParser &parser, const Options &o, ConvertArguments &result)
{
    if (parser.isSet(o.shard)) {
        result.shard = parseShard(parser.value(o.shard));
        if (!result.shard)
            return QStringLiteral("--shard needs K/N, whole numbers with 0 <= K < N, not \"%1\"")
                .arg(parser.value(o.shard));
    }
    // value() of an unset option is empty, which the checks below take as no report.
    result.report = parser.value(o.report);
    if (parser.isSet(o.report) && result.report.isEmpty())
        return QStringLiteral("--report needs a file");
    // QFileInfo resolves a relative report against the working folder, e.g. runs/log.json needs
    // <working folder>/runs to exist already.
    if (!result.report.isEmpty() && !FolderExists(QFileInfo(result.report).absolutePath()))
        return QStringLiteral("the folder of the report \"%1\" does not exist").arg(result.report);
    result.skipDone = parser.isSet(o.skipDone);
    if (result.skipDone && result.report.isEmpty())
        return QStringLiteral("--skip-done needs --report FILE, whose earlier runs tell what is done");
    return std::nullopt;
}

// Applies the other options in a fixed order and returns at the first bad value; an option not
// given keeps the value ConvertArguments starts with.
std::optional<QString> applyValues(const QCommandLineParser &parser, const Options &o, ConvertArguments &result)
{
    if (parser.isSet(o.mode) && !setMode(result.options, parser.value(o.mode)))
        return QStringLiteral("unknown mode \"%1\" (keep, plain or picture)").arg(parser.value(o.mode));
    if (parser.isSet(o.to)) {
        const auto format = formatNamed(parser.value(o.to));
        if (!format)
            return QStringLiteral("unknown format \"%1\" (odt, docx or pdf)").arg(parser.value(o.to));
        result.options.to = *format;
    }
    if (parser.isSet(o.jobs)) {
        bool ok = false;
        result.jobs = parser.value(o.jobs).toInt(&ok);
        // jobsGiven tells later code that N came from the command line rather than from the
        // default passed to parseConvertArguments.
        result.jobsGiven = true;
        // toInt fails on a text such as 4x, and 0 or a negative count is refused as well.
        if (!ok || result.jobs < 1)
            return QStringLiteral("--jobs needs a whole number of 1 or more, not \"%1\"").arg(parser.value(o.jobs));
    }
    if (parser.isSet(o.ext)) {
        result.extension = parser.value(o.ext);
        if (result.extension.isEmpty())
            return QStringLiteral("--ext needs an extension");
    }
    if (parser.isSet(o.maxCells)) {
        bool ok = false;
        // The limit counts cells; its default, PasteLimits{}.sheetCells, is the one the help text
        // shows.
        result.limits.sheetCells = parser.value(o.maxCells).toLongLong(&ok);
        if (!ok || result.limits.sheetCells < 1)
            return QStringLiteral("--max-cells needs a whole number of 1 or more, not \"%1\"").arg(parser.value(o.maxCells));
    }
    const bool outGiven = parser.isSet(o.out);
    result.options.option5 = parser.isSet(o.beside);
    // Both --out and --beside, or neither, give the same error; option4 then marks --out, with its
    // folder in text1, and option5 marks --beside.
    if (outGiven == result.options.option5)
        return QStringLiteral("give either --out DIR or --beside");
    result.options.option4 = outGiven;
    result.options.text1 = parser.value(o.out);
    // The output folder must already exist; nothing here creates it.
    if (outGiven && !FolderExists(result.options.text1))
        return QStringLiteral("the output folder \"%1\" does not exist").arg(result.options.text1);
    return applyManyMachines(parser, o, result);
}

} // namespace

// plain wins when option2 is set; otherwise option3 gives picture, and with neither set the name
// is keep.
QString modeName(const ConversionOptions &options)
{
    if (options.option2)
        return QStringLiteral("plain");
    return options.option3 ? QStringLiteral("picture") : QStringLiteral("keep");
}

// jobs is the worker count kept when --jobs is absent.
Parsed parseConvertArguments(const QStringList &arguments, int jobs)
{
    QCommandLineParser parser;
    const Options o;
    // All options are registered before parse, so an unknown option or a value option without its
    // value makes parse fail with Qt's error text.
    parser.addOptions({o.convert, o.mode, o.to, o.out, o.beside, o.jobs, o.ext, o.help, o.version});
    parser.addOptions({o.shard, o.report, o.skipDone});
    parser.addOptions({o.maxCells});
    parser.addPositionalArgument(QStringLiteral("PATH"), {});
    // The parser takes the first word as the program name, hence the prefix; e.g. {"--convert",
    // "--beside", "a.ods"} leaves a.ods as the one path.
    if (!parser.parse(QStringList{QStringLiteral("tablornis")} + arguments))
        return parser.errorText();

    ConvertArguments result;
    result.jobs = jobs;
    result.help = parser.isSet(o.help);
    result.version = parser.isSet(o.version);
    // --help and --version need no --convert and skip every other check, so even a bad --mode
    // beside them is not reported.
    if (result.help || result.version)
        return result;
    if (!parser.isSet(o.convert))
        return QStringLiteral("--convert is missing");
    if (const auto error = applyValues(parser, o, result))
        return *error;
    // Paths are kept as given and in order; at least one is needed.
    result.paths = parser.positionalArguments();
    if (result.paths.isEmpty())
        return QStringLiteral("no spreadsheet or folder to convert");
    return result;
}

QString convertUsage()
{
    return QStringLiteral("usage: tablornis --convert [--mode keep|plain|picture] [--to odt|docx|pdf] (--out DIR | --beside) [--jobs N] "
                          "[--ext EXT] [--max-cells N] "
                          "[--shard K/N] [--report FILE [--skip-done]] "
                          "PATH...\n");
}

// arg() fills %1 with the job count, %2 with the log file and %3 with the default cell limit,
// lowest number first.
QString convertHelp(int jobs, const QString &logFile)
{
    return convertUsage() + QStringLiteral(R"(
Converts spreadsheets into text documents without a window: every sheet with
content beyond A1:B2 becomes its own document <file>_<sheet>.odt (or .docx,
.pdf), as "Start Converting" makes it. No locale is needed: names are taken as UTF-8.

  PATH           a spreadsheet file (.ods, .ots, .sxc, .stc, .xlsx, .xlsm,
                 .xls, .fods, .csv or .tsv), or a folder whose files with the
                 extension EXT are taken, in it and in all its subfolders; a
                 path given twice is converted once
  --mode MODE    how cells are carried over: keep (the cell format, the default),
                 plain (without the cell format) or picture
  --to FORMAT    what the documents are stored as: odt (ODF text, the
                 default), docx (Word; a sheet wider than 63 columns comes in
                 bands of 63 columns) or pdf (the document's pages, fonts
                 embedded)
  --out DIR      store the documents in the folder DIR, which must exist; the
                 files of a folder PATH keep their subfolders under DIR
  --beside       store each document beside its spreadsheet
  --jobs N       convert N files at once, each on its own LibreOffice (default:
                 twice the processors this process may use, fewer when its free
                 memory does not hold about 250 MB for each: %1 here). The
                 processors are the machine's, or fewer by the processor set
                 or the processor quota of the control group (cpu.max, or
                 cpu.cfs_quota_us over cpu.cfs_period_us); the memory is the
                 machine's, or less by the control group's limit (memory.max
                 or memory.limit_in_bytes), whose three quarters the offices
                 share as their bounds. The report's summary says which counted.
  --ext EXT      the extension of the files taken from folders (default: ods);
                 a list such as ods,xlsx takes each, and * every spreadsheet
                 kind above
  --shard K/N    convert only part K of N parts (0 <= K < N); a file's part
                 follows from its path below the folder PATH that found it
                 (its name when it is a PATH itself), so N machines given the
                 same paths convert every file exactly once between them
  --report FILE  append to FILE a JSON line as each file ends (source, mode,
                 outcome, seconds, each sheet's document and outcome), one
                 for each step and block of the file in work as it happens,
                 and one that sums up the run; man tablornis names the fields
  --skip-done    pass over the files that FILE says an earlier run converted
                 without failure, in the same mode and format, whose
                 documents are all still there and newer than the file
  --max-cells N  convert sheets of up to N cells, counted over the used area
                 from A1 (default: %3); a larger sheet is reported at once
  -h, --help     show this text
  --version      show the version

A line on standard error tells the end of each file, or a progress bar when
standard error is a terminal, which counts the cells of the files in work; a
summary closes the run. A document of an
earlier run is replaced; two files of this run that give the same document
name store the first one's only, and the other is reported.
LibreOffice's own messages go to %2.

Exit status: 0 when every file converted, 1 when any file failed or nothing
was converted (the other files are converted all the same), 2 on a usage
error, 75 when this machine cannot convert (no LibreOffice, or it cannot be
started, the output folder cannot be written, the disk is full: another
machine, or a later try, may do better; the run ends at once), 130 when
stopped by Ctrl-C or a termination signal (documents already stored are
kept). A document appears under its name only once it is whole.
)").arg(jobs).arg(logFile).arg(PasteLimits{}.sheetCells);
}

} // namespace tablornis
