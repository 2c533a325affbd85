/*
 * Checks three things in order: that the output root takes a file, that the document folder's disk
 * has room, and that the office can be reached. It returns the first problem met as text, or empty
 * when none is found.
 */
#include "machine_check.h"

#include "reports/plain_reports.h"
#include "office/office_process.h"
#include "platform/failure.h"

#include <QFile>

#include <sys/statvfs.h>

namespace tablornis {

namespace {

// Less than this is no room for a document of some size.
constexpr unsigned long long fullDiskBytes = 16ULL * 1024 * 1024;

} // namespace

QString machineProblem(OfficeProcess &office, const QString &outputRoot, const QString &documentFolder)
{
    if (!outputRoot.isEmpty())
        if (const QString problem = folderWriteProblem(outputRoot); !problem.isEmpty())
            return problem;
    // Free space is the blocks free to unprivileged users times the fragment size. A failing
    // statvfs skips this check rather than reporting a full disk.
    struct statvfs space{};
    if (statvfs(QFile::encodeName(documentFolder).constData(), &space) == 0
        && static_cast<unsigned long long>(space.f_bavail) * space.f_frsize < fullDiskBytes)
        return QStringLiteral("the disk of %1 is full.").arg(quoted(documentFolder));
    // A Failure carries its own description; any other UNO exception gets a fixed message.
    try {
        office.connect();
    } catch (const Failure &failure) {
        return failure.description();
    } catch (const css::uno::Exception &) {
        return QStringLiteral("LibreOffice cannot be reached on this computer.");
    }
    return {};
}

} // namespace tablornis
