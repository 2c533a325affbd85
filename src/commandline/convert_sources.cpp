#include "convert_sources.h"

#include "transfer/run_outputs.h"
#include "filelist/folder_files.h"
#include "filelist/folder_walk.h"
#include "filelist/spreadsheet_kinds.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace tablornis {

namespace {

// Names the folder whose walk failed.
class WalkReporter : public ErrorReporter {
public:
    WalkReporter(QString folder, const std::function<void(const QString &)> &problem)
        : m_folder(std::move(folder)), m_problem(problem)
    {
    }
    void report(const QString &, const QString &description, int) override
    {
        m_problem(QStringLiteral("%1: %2").arg(m_folder, description));
    }

private:
    QString m_folder;
    const std::function<void(const QString &)> &m_problem;
};

} // namespace

std::vector<BatchFile> ConvertSources(const QStringList &paths, const QString &extension,
                                      const std::function<void(const QString &text)> &problem)
{
    std::vector<BatchFile> files;
    QSet<QString> taken;
    const auto add = [&](const QString &file, const QString &subfolder) {
        const QString key = sourceKey(file);
        if (!taken.contains(key)) {
            taken.insert(key);
            files.push_back({file, subfolder});
        }
    };
    for (const QString &path : paths) {
        if (!QFileInfo(path).isDir()) {
            add(path, {});
            continue;
        }
        // The form the folder picker gives: no closing separator but on the root.
        const QString folder = QDir::cleanPath(path);
        WalkReporter errors(folder, problem);
        Trap t(errors, folder);
        QStringList folders{folder + QDir::separator()};
        GetSubDirectories2016(folders, true, errors);
        const QDir root(QFileInfo(folder).absoluteFilePath());
        int found = 0;
        AppendFolderFiles(
            t,
            [&](const QString &file) {
                ++found;
                const QString subfolder = root.relativeFilePath(QFileInfo(file).absolutePath());
                add(file, subfolder == QLatin1String(".") ? QString() : subfolder);
            },
            folders, extensionPatterns(extension));
        if (found == 0)
            problem(QStringLiteral("%1: no file with the extension \"%2\" in this folder or its subfolders.")
                        .arg(folder, extension));
    }
    return files;
}

} // namespace tablornis
