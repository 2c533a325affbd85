#pragma once

#include "convert/file_queue.h"
#include "transfer/conversion_options.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

namespace tablornis {

// What the report of an earlier run says it finished, for --skip-done. Which
// documents a file gives depends on its sheets, which only the office can
// read; the report lists them as they were when the file ended, and the
// file's time tells whether it changed since.
class EarlierRun {
public:
    // Reads the report; a missing one finished nothing, and a line cut by a
    // killed run counts for nothing.
    explicit EarlierRun(const QString &reportPath);

    // The file converted without failure in the last run that reported it,
    // in the options' mode and format and after the file last changed, and
    // each of its documents is still in outputFolder (where this run would
    // store them) and newer than the file.
    bool done(const BatchFile &file, const QString &outputFolder, const ConversionOptions &options) const;

private:
    QHash<QString, QJsonObject> m_records; // the last line of each source
};

} // namespace tablornis
