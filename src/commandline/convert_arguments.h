#pragma once

#include "commandline/shard.h"
#include "transfer/conversion_options.h"
#include "proof/sheet_blocks.h"

#include <QString>
#include <QStringList>

#include <variant>

namespace tablornis {

// The command line of a batch conversion, read.
struct ConvertArguments {
    ConversionOptions options;
    int jobs = 1;
    bool jobsGiven = false; // by --jobs, not the default
    QString extension = QStringLiteral("ods");
    QStringList paths; // spreadsheet files and folders, as given
    PasteLimits limits; // --max-cells: the largest sheet converted
    bool help = false;
    bool version = false;
    // Many machines, one tree.
    std::optional<Shard> shard;
    QString report;        // the JSON Lines file, or empty
    bool skipDone = false; // pass over what the report's earlier runs finished
};

// "keep", "plain" or "picture".
QString modeName(const ConversionOptions &options);

// Reads the arguments after the program's name; jobs defaults to defaultJobs.
// On bad usage, the one-line reason.
std::variant<ConvertArguments, QString> parseConvertArguments(const QStringList &arguments, int defaultJobs);

QString convertUsage();
QString convertHelp(int jobs, const QString &logFile);

} // namespace tablornis
