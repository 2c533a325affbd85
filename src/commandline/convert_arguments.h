#pragma once

#include "convert/conversion_options.h"

#include <QString>
#include <QStringList>

#include <variant>

namespace tablornis {

// The command line of a batch conversion, read.
struct ConvertArguments {
    ConversionOptions options;
    int jobs = 1;
    QString extension = QStringLiteral("ods");
    QStringList paths; // spreadsheet files and folders, as given
    bool help = false;
};

// Reads the arguments after the program's name; jobs defaults to defaultJobs.
// On bad usage, the one-line reason.
std::variant<ConvertArguments, QString> parseConvertArguments(const QStringList &arguments, int defaultJobs);

QString convertUsage();
QString convertHelp();

} // namespace tablornis
