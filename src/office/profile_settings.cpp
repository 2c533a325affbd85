#include "profile_settings.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace tablornis {

namespace {

struct ProfileSetting {
    const char *path;
    const char *name;
    const char *value;
};
constexpr ProfileSetting privateOfficeSettings[] = {
    {"/org.openoffice.Office.Linguistic/SpellChecking", "IsSpellAuto", "false"},
    {"/org.openoffice.Office.Writer/AutoFunction/Completion", "Enable", "false"},
    {"/org.openoffice.Office.Writer/AutoFunction/Completion", "CollectWords", "false"},
    // A file from anyone reaches nothing beyond itself: its linked images
    // (in cells, drawings, charts and headers) are not loaded, since no
    // document's place counts as trusted ...
    {"/org.openoffice.Office.Common/Security/Scripting", "BlockUntrustedRefererLinks", "true"},
    // ... and its links to other files, sheets and areas are never updated
    // (1: never, in Calc; 0: never, in Writer).
    {"/org.openoffice.Office.Calc/Content/Update", "Link", "1"},
    {"/org.openoffice.Office.Writer/Content/Update", "Link", "0"},
};

const QByteArray itemsEnd = "</oor:items>";

QByteArray emptyModifications()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
           "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
        + itemsEnd + "\n";
}

QByteArray itemOf(const ProfileSetting &setting)
{
    return QByteArray("<item oor:path=\"") + setting.path + "\"><prop oor:name=\"" + setting.name
        + "\" oor:op=\"fuse\"><value>" + setting.value + "</value></prop></item>";
}

// The office writes one item a line.
bool setsTheSame(const QByteArray &line, const ProfileSetting &setting)
{
    return line.startsWith(QByteArray("<item oor:path=\"") + setting.path + "\">")
        && line.contains(QByteArray("<prop oor:name=\"") + setting.name + "\"");
}

} // namespace

bool writeProfileSettings(const QString &profileDir)
{
    const QString path = profileDir + QStringLiteral("/user/registrymodifications.xcu");
    QFile existing(path);
    QByteArray text = existing.open(QIODevice::ReadOnly) ? existing.readAll() : QByteArray();
    if (!text.contains(itemsEnd))
        text = emptyModifications();
    QByteArrayList kept;
    for (const QByteArray &line : text.split('\n')) {
        const bool replaced = std::any_of(std::begin(privateOfficeSettings), std::end(privateOfficeSettings),
                                          [&](const ProfileSetting &setting) { return setsTheSame(line, setting); });
        if (!replaced)
            kept << line;
    }
    text = kept.join('\n');
    QByteArray items;
    for (const ProfileSetting &setting : privateOfficeSettings)
        items += itemOf(setting) + '\n';
    text.insert(text.lastIndexOf(itemsEnd), items);

    QDir().mkpath(profileDir + QStringLiteral("/user"));
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

} // namespace tablornis
