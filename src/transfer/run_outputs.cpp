/*
 * Lets the concurrent jobs of a run share one map from cleaned document path to the subject that
 * claimed it, guarded by a mutex. claim and release both key it through sourceKey.
 */
#include "run_outputs.h"

#include <QDir>
#include <QFileInfo>

namespace tablornis {

QString RunOutputs::claim(const QString &documentPath, const QString &subject)
{
    const std::lock_guard guard(m_lock);
    const QString key = sourceKey(documentPath);
    const auto found = m_subjects.constFind(key);
    // A repeated claim by the same subject succeeds and returns empty.
    if (found != m_subjects.constEnd() && *found != subject)
        return *found;
    m_subjects.insert(key, subject);
    return {};
}

void RunOutputs::release(const QString &documentPath, const QString &subject)
{
    const std::lock_guard guard(m_lock);
    const QString key = sourceKey(documentPath);
    // Only the subject holding the path can release it.
    if (m_subjects.value(key) == subject)
        m_subjects.remove(key);
}

QString sourceKey(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace tablornis
