/*
 * Gathers every resource PNG matching the pattern into one icon; if none matches, the icon is
 * empty.
 */
#include "program_icon.h"

#include <QDir>

namespace tablornis {

QIcon programIcon()
{
    QIcon icon;
    for (const QString &file : QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("tablornis-*.png")}))
        icon.addFile(QStringLiteral(":/icons/") + file);
    return icon;
}

} // namespace tablornis
