#include "sample_files.h"

#include "platform/app_title.h"
#include "convert/path_helpers.h"
#include "file_list_view.h"
#include "folder_listing.h"
#include "scramble.h"

#include <QDir>
#include <QUrl>

namespace tablornis {

namespace {

const QString snapshotKey = QStringLiteral("Snapshot");
const QString scramblingKey = QStringLiteral("marigold");
const QChar pathSeparator = QLatin1Char('|');

QString samplesFolder(const QString &programFolder)
{
    return programFolder + QDir::separator() + QStringLiteral("Samples") + QDir::separator();
}

} // namespace

void StoreSampleList(SettingsStore &settings, const QString &programFolder)
{
    const QString folder = samplesFolder(programFolder);
    QStringList paths;
    for (const QString &name : ListFolderFiles(folder, QStringLiteral("*.*")))
        paths << folder + name;
    settings.WriteSetting(snapshotKey, ScrambleText(paths.join(pathSeparator), scramblingKey));
}

void LoadSampleFiles(FileListView &list, const WindowServices &services)
{
    const QString stored = services.settings.ReadSetting(snapshotKey, QString());
    if (!stored.isEmpty()) {
        const QString plain = UnscrambleText(stored, scramblingKey);
        for (const QString &path : plain.split(pathSeparator)) {
            if (FileExists(path) && !IsListed(list, path))
                list.append(path);
        }
    }
    const Answer answer = services.prompts.message(
        QStringLiteral("Would you like this software to open the folder where these sample files are stored (so that "
                       "you can view them before working with them)?"),
        AppTitle(), Buttons::YesNo, Icon::None);
    if (answer == Answer::Yes)
        services.prompts.openUrl(QUrl::fromLocalFile(samplesFolder(services.programFolder)));
}

} // namespace tablornis
