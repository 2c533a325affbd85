/*
 * Wraps a settings store so that a failed write is reported once and then ignored. Reads are
 * passed straight through. The first failure builds a message from the file's name and a reason
 * taken from the folder, the file's permission or the exception, in that order.
 */
#include "settings_once.h"

#include "reports/plain_reports.h"
#include "platform/app_title.h"
#include "platform/failure.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace tablornis {

void SettingsOnceReported::WriteSetting(const QString &key, const QString &value)
{
    try {
        // Any exception from the store is caught, so no handler ever sees a failure.
        m_store.WriteSetting(key, value);
    } catch (...) {
        // After the first report, later failures are dropped without a message.
        if (m_reported)
            return;
        m_reported = true;
        const QString description = describeException(std::current_exception());
        m_prompts.message(QStringLiteral("Your settings cannot be saved in %1%2 Tablornis goes on with the settings it "
                                         "has, but changes made now will not be kept.")
                              .arg(quoted(m_fileName), reason(description)),
                          AppTitle(), Buttons::Ok, Icon::Warning);
    }
}

QString SettingsOnceReported::reason(const QString &description) const
{
    const QFileInfo file(m_fileName);
    // A reason from folderWriteReason comes first, ahead of the file's own permission.
    if (const QString why = folderWriteReason(file.absolutePath()); !why.isEmpty())
        return QStringLiteral(". Its folder %1 cannot be written: %2.").arg(quoted(file.absolutePath()), why);
    // access with W_OK checks whether the running user may write the existing file.
    if (file.exists() && ::access(QFile::encodeName(m_fileName).constData(), W_OK) != 0)
        return QStringLiteral(": you do not have permission to change it.");
    // Otherwise the exception's own description is the reason.
    return QStringLiteral(": ") + description + QStringLiteral(".");
}

} // namespace tablornis
