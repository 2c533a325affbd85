#include "save_leftovers.h"

#include <QDir>

namespace tablornis {

SaveLeftovers::SaveLeftovers(QString folder) : m_folder(std::move(folder)), m_before(current()) {}

QStringList SaveLeftovers::current() const
{
    return QDir(m_folder).entryList({QStringLiteral("lu*.tmp")}, QDir::Files | QDir::Hidden);
}

void SaveLeftovers::removeNew() const
{
    QDir folder(m_folder);
    for (const QString &name : current())
        if (!m_before.contains(name))
            folder.remove(name);
}

} // namespace tablornis
