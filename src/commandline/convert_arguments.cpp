#include "convert_arguments.h"

#include "platform/path_helpers.h"

#include <optional>

namespace tablornis {

namespace {

using Parsed = std::variant<ConvertArguments, QString>;

bool setMode(ConversionOptions &options, const QString &mode)
{
    if (mode != QLatin1String("keep") && mode != QLatin1String("plain") && mode != QLatin1String("picture"))
        return false;
    options.option1 = mode == QLatin1String("keep");
    options.option2 = mode == QLatin1String("plain");
    options.option3 = mode == QLatin1String("picture");
    return true;
}

// Options that take a value, as "--out DIR" or "--out=DIR".
const QStringList valueOptions{QStringLiteral("--mode"), QStringLiteral("--out"), QStringLiteral("--jobs"),
                               QStringLiteral("--ext")};

std::optional<QString> applyValue(ConvertArguments &result, bool &outGiven, const QString &option, const QString &value)
{
    if (option == QLatin1String("--mode")) {
        if (!setMode(result.options, value))
            return QStringLiteral("unknown mode \"%1\" (keep, plain or picture)").arg(value);
    } else if (option == QLatin1String("--out")) {
        outGiven = true;
        result.options.text1 = value;
    } else if (option == QLatin1String("--jobs")) {
        bool ok = false;
        result.jobs = value.toInt(&ok);
        if (!ok || result.jobs < 1)
            return QStringLiteral("--jobs needs a whole number of 1 or more, not \"%1\"").arg(value);
    } else if (value.isEmpty()) {
        return QStringLiteral("--ext needs an extension");
    } else {
        result.extension = value;
    }
    return std::nullopt;
}

} // namespace

Parsed parseConvertArguments(const QStringList &arguments, int defaultJobs)
{
    ConvertArguments result;
    result.jobs = defaultJobs;
    result.options.option4 = false;
    bool outGiven = false;
    bool convert = false;
    bool pathsOnly = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (pathsOnly || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            result.paths << argument;
            continue;
        }
        const QString option = argument.section(QLatin1Char('='), 0, 0);
        if (valueOptions.contains(option)) {
            const bool joined = argument.contains(QLatin1Char('='));
            if (!joined && i + 1 >= arguments.size())
                return QStringLiteral("%1 needs a value").arg(option);
            const QString value = joined ? argument.section(QLatin1Char('='), 1) : arguments[++i];
            if (const auto error = applyValue(result, outGiven, option, value))
                return *error;
        } else if (argument == QLatin1String("--convert")) {
            convert = true;
        } else if (argument == QLatin1String("--beside")) {
            result.options.option5 = true;
        } else if (argument == QLatin1String("--help")) {
            result.help = true;
        } else if (argument == QLatin1String("--")) {
            pathsOnly = true;
        } else {
            return QStringLiteral("unknown option %1").arg(argument);
        }
    }
    if (result.help)
        return result;
    if (!convert)
        return QStringLiteral("--convert is missing");
    if (outGiven == result.options.option5)
        return QStringLiteral("give either --out DIR or --beside");
    if (outGiven && !FolderExists(result.options.text1))
        return QStringLiteral("the output folder \"%1\" does not exist").arg(result.options.text1);
    if (result.paths.isEmpty())
        return QStringLiteral("no spreadsheet or folder to convert");
    result.options.option4 = outGiven;
    return result;
}

QString convertUsage()
{
    return QStringLiteral("usage: tablornis --convert [--mode keep|plain|picture] (--out DIR | --beside) [--jobs N] "
                          "[--ext EXT] PATH...\n");
}

QString convertHelp()
{
    return convertUsage() + QStringLiteral(R"(
Converts spreadsheets into text documents without a window: every sheet with
content becomes its own document <file>_<sheet>.odt, as "Start Converting" makes it.

  PATH           a spreadsheet file, or a folder whose files with the extension
                 EXT are taken, in it and in all its subfolders
  --mode MODE    how cells are carried over: keep (the cell format, the default),
                 plain (without the cell format) or picture
  --out DIR      store the documents in the folder DIR, which must exist
  --beside       store each document beside its spreadsheet
  --jobs N       convert N files at once, each on its own LibreOffice
                 (default: the number of processors)
  --ext EXT      the extension of the files taken from folders (default: ods)
  --help         show this text

A line on standard error tells the end of each file, or a progress bar when
standard error is a terminal; a summary closes the run.

Exit status: 0 when every file converted, 1 when any file failed (the others
are converted all the same), 2 on a usage error, 130 when stopped by Ctrl-C or
a termination signal (documents already stored are kept).
)");
}

} // namespace tablornis
