#include "settings_store.h"

#include "platform/failure.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

namespace tablornis {

namespace {

constexpr auto application = "Kestrafel";
constexpr auto section = "Tablornis";

QString statusText(QSettings::Status status)
{
    return status == QSettings::AccessError ? QStringLiteral("Permission denied (settings store)")
                                            : QStringLiteral("The settings store is damaged");
}

// Qt keeps a change it could not save and tries it again at every later
// access of the file, failing each read too. So a change is made only once
// the file is known to be writable, by the same atomic save Qt uses.
void ensureWritable(const QString &fileName)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QSaveFile probe(fileName);
    if (!probe.open(QIODevice::WriteOnly))
        throw Failure(statusText(QSettings::AccessError));
    probe.cancelWriting();
}

} // namespace

QString UserSettingsStore::ReadSetting(const QString &key, const QString &defaultValue) const
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(application));
    if (settings.status() != QSettings::NoError)
        throw Failure(statusText(settings.status()));
    settings.beginGroup(QString::fromLatin1(section));
    return settings.contains(key) ? settings.value(key).toString() : defaultValue;
}

void UserSettingsStore::WriteSetting(const QString &key, const QString &value)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(application));
    ensureWritable(settings.fileName());
    settings.beginGroup(QString::fromLatin1(section));
    settings.setValue(key, value);
    settings.endGroup();
    settings.sync(); // ending at once must lose nothing
    if (settings.status() != QSettings::NoError)
        throw Failure(statusText(settings.status()));
}

QString UserSettingsStore::fileName()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(application)).fileName();
}

bool readBoolean(const QString &text)
{
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const double number = text.trimmed().toDouble(&isNumber);
    if (!isNumber)
        throw Failure(QStringLiteral("Type mismatch"));
    return number != 0;
}

QString booleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace tablornis
