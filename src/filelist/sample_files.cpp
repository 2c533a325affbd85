/*
 * Keeps a record of the bundled sample files in the settings and adds them to the file list.
 * StoreSampleList scrambles the folder's file paths, joined by '|', under one key. LoadSampleFiles
 * unscrambles and splits them back, appends those that exist, then offers to show the folder.
 */
#include "sample_files.h"

#include "platform/app_title.h"
#include "platform/path_helpers.h"
#include "filelist/file_list_view.h"
#include "filelist/folder_listing.h"
#include "filelist/scramble.h"

#include <QDir>
#include <QUrl>

#include <algorithm>

namespace tablornis {

namespace {

const QString snapshotKey = QStringLiteral("Snapshot");
const QString scramblingKey = QStringLiteral("marigold");
const QChar pathSeparator = QLatin1Char('|');
// The office's lock beside a sample it has open comes and goes; it is no sample.
const QString officeLockPrefix = QStringLiteral(".~lock.");

QString samplesFolder(const QString &programFolder)
{
    return programFolder + QDir::separator() + QStringLiteral("Samples") + QDir::separator();
}

QStringList recordedSamples(const SettingsStore &settings)
{
    const QString stored = settings.ReadSetting(snapshotKey, QString());
    // An unset or empty setting gives no paths, rather than the one empty path that split would
    // yield.
    return stored.isEmpty() ? QStringList() : UnscrambleText(stored, scramblingKey).split(pathSeparator);
}

} // namespace

void StoreSampleList(SettingsStore &settings, const QString &programFolder)
{
    const QString folder = samplesFolder(programFolder);
    QStringList paths;
    // "*.*" matches every name, dotless ones included, so only lock files are left out.
    for (const QString &name : ListFolderFiles(folder, {QStringLiteral("*.*")}))
        if (!name.startsWith(officeLockPrefix))
            paths << folder + name;
    settings.WriteSetting(snapshotKey, ScrambleText(paths.join(pathSeparator), scramblingKey));
}

void LoadSampleFiles(FileListView &list, const WindowServices &services)
{
    QStringList recorded = recordedSamples(services.settings);
    // A record none of whose files is left (the program moved or was installed
    // afresh) would add nothing for good: it is made again from the folder.
    if (!recorded.isEmpty() && std::none_of(recorded.cbegin(), recorded.cend(), FileExists)) {
        // The rebuilt record is read again, so the loop below uses exactly the paths that were
        // stored.
        StoreSampleList(services.settings, services.programFolder);
        recorded = recordedSamples(services.settings);
    }
    for (const QString &path : recorded) {
        // IsListed keeps a sample from appearing twice when samples are loaded again.
        if (FileExists(path) && !IsListed(list, path))
            list.append(path);
    }
    const Answer answer = services.prompts.message(
        QStringLiteral("Would you like this software to open the folder where these sample files are stored (so that "
                       "you can view them before working with them)?"),
        AppTitle(), Buttons::YesNo, Icon::None);
    const QString folder = samplesFolder(services.programFolder);
    // Answering No, or a folder that opens, ends here; only a failed openUrl shows the path,
    // cleaned, in native separators and in quotes.
    if (answer == Answer::Yes && !services.prompts.openUrl(QUrl::fromLocalFile(folder)))
        services.prompts.message(QStringLiteral("No program to show folders could be started. The sample files are in "
                                                "the folder %1.")
                                     .arg(QLatin1Char('"') + QDir::toNativeSeparators(QDir::cleanPath(folder)) + QLatin1Char('"')),
                                 AppTitle(), Buttons::Ok, Icon::None);
}

} // namespace tablornis
