/*
 * Asks QStandardPaths for the writable desktop location; an empty answer throws a Failure, and
 * otherwise the separators are made native and one is appended.
 */
#include "desktop_folder.h"

#include "platform/failure.h"

#include <QDir>
#include <QStandardPaths>

namespace tablornis {

QString GetDesktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty())
        throw Failure(QStringLiteral("Invalid procedure call or argument"));
    return QDir::toNativeSeparators(desktop) + QDir::separator();
}

} // namespace tablornis
