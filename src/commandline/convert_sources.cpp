#include "convert_sources.h"

#include "filelist/folder_files.h"
#include "filelist/folder_walk.h"

#include <QDir>
#include <QFileInfo>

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

QStringList ConvertSources(const QStringList &paths, const QString &extension,
                           const std::function<void(const QString &text)> &problem)
{
    QStringList files;
    for (const QString &path : paths) {
        if (!QFileInfo(path).isDir()) {
            files << path;
            continue;
        }
        // The form the folder picker gives: no closing separator but on the root.
        const QString folder = QDir::cleanPath(path);
        WalkReporter errors(folder, problem);
        Trap t(errors, folder);
        QStringList folders{folder + QDir::separator()};
        GetSubDirectories2016(folders, true, errors);
        AppendFolderFiles(t, [&](const QString &file) { files << file; }, folders, QStringLiteral("*.") + extension);
    }
    return files;
}

} // namespace tablornis
