/*
 * Places a source file in a new folder with a random name under the sources folder, as a hard link
 * where possible and otherwise as a copy. The destructor removes that whole folder.
 */
#include "staged_source.h"

#include "office/office_pipe.h"
#include "platform/failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace tablornis {

StagedSource::StagedSource(const QString &source, const QString &sourcesFolder)
    : m_folder(sourcesFolder + QLatin1Char('/') + unguessableHex())
{
    // Nothing exists yet when the folder cannot be made, so there is nothing to clean up before
    // throwing.
    if (!QDir().mkpath(m_folder))
        throw Failure(QStringLiteral("the file could not be handed to LibreOffice: its folder \"%1\" cannot be made.").arg(m_folder));
    m_path = m_folder + QLatin1Char('/') + QFileInfo(source).fileName();
    // A link named by the source is followed: the office would not see its target.
    if (::linkat(AT_FDCWD, QFile::encodeName(source).constData(), AT_FDCWD, QFile::encodeName(m_path).constData(),
                 AT_SYMLINK_FOLLOW)
        == 0)
        return;
    // Any failure of linkat comes here, whatever its reason.
    QFile copy(source);
    if (!copy.copy(m_path)) {
        // A constructor that throws gets no destructor call, so the folder is removed here.
        QDir(m_folder).removeRecursively();
        throw Failure(QStringLiteral("the file could not be handed to LibreOffice: %1").arg(copy.errorString()));
    }
}

StagedSource::~StagedSource()
{
    QDir(m_folder).removeRecursively();
}

} // namespace tablornis
