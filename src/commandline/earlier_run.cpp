#include "earlier_run.h"

#include "commandline/convert_arguments.h"
#include "transfer/run_outputs.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace tablornis {

EarlierRun::EarlierRun(const QString &reportPath)
{
    QFile report(reportPath);
    if (!report.open(QIODevice::ReadOnly))
        return;
    while (!report.atEnd()) {
        const QJsonObject record = QJsonDocument::fromJson(report.readLine()).object();
        if (record.value(QStringLiteral("record")) == QStringLiteral("file"))
            m_records.insert(record.value(QStringLiteral("source")).toString(), record);
    }
}

bool EarlierRun::done(const BatchFile &file, const QString &outputFolder, const ConversionOptions &options) const
{
    const auto found = m_records.constFind(sourceKey(file.path));
    if (found == m_records.constEnd())
        return false;
    const QJsonObject &record = *found;
    const QFileInfo source(file.path);
    const QDateTime changed = source.lastModified();
    const QDateTime ended = QDateTime::fromString(record.value(QStringLiteral("ended")).toString(), Qt::ISODateWithMs);
    // A report of before the format was chosen stored ODF text.
    const QString format = record.value(QStringLiteral("to")).toString(QStringLiteral("odt"));
    if (record.value(QStringLiteral("outcome")) != QStringLiteral("converted")
        || record.value(QStringLiteral("mode")) != modeName(options) || format != QLatin1String(traitsOf(options.to).name)
        || !source.exists() || !ended.isValid() || ended <= changed)
        return false;
    const QString folder = sourceKey(outputFolder);
    for (const QJsonValue &value : record.value(QStringLiteral("sheets")).toArray()) {
        const QJsonObject sheet = value.toObject();
        if (sheet.value(QStringLiteral("outcome")) == QStringLiteral("empty"))
            continue;
        const QFileInfo document(sheet.value(QStringLiteral("document")).toString());
        if (sheet.value(QStringLiteral("outcome")) != QStringLiteral("stored") || !document.exists()
            || sourceKey(document.absolutePath()) != folder || document.lastModified() <= changed)
            return false;
    }
    return true;
}

} // namespace tablornis
