#include "office_count.h"

#include "office/office_setup.h"

#include <algorithm>

namespace tablornis {

namespace {

QString processorsText(int processors)
{
    return processors == 1 ? QStringLiteral("1 processor") : QStringLiteral("%1 processors").arg(processors);
}

QString officeWord(int offices)
{
    return offices == 1 ? QStringLiteral("1 office") : QStringLiteral("%1 offices").arg(offices);
}

QString processorsWhy(const ProcessLimits &limits)
{
    if (limits.processorLimit.isEmpty())
        return QStringLiteral("the machine's");
    return QStringLiteral("%1 of the machine's %2, by %3")
        .arg(limits.processors)
        .arg(limits.machineProcessors)
        .arg(limits.processorLimit);
}

QString memoryWhy(const ProcessLimits &limits)
{
    const QString source = limits.memoryLimit.isEmpty() ? QStringLiteral("the machine's") : QStringLiteral("by ") + limits.memoryLimit;
    return QStringLiteral("%1 of memory (%2; %3 free)").arg(bytesText(limits.memoryBytes), source, bytesText(limits.availableBytes));
}

} // namespace

OfficeCount defaultJobs(const ProcessLimits &limits)
{
    // Two offices on each processor keep it busy through the pauses of the
    // other; each takes about 250 MB, and the bounds of all together stay
    // within three quarters of the memory (memoryShare).
    const int byProcessors = 2 * std::max(1, limits.processors);
    const qint64 byFreeMemory = limits.availableBytes / officeBytes;
    const qint64 byBounds = limits.memoryBytes / 4 * 3 / officeAddressSpace;
    const int jobs = static_cast<int>(std::max<qint64>(1, std::min<qint64>({byProcessors, byFreeMemory, byBounds})));
    QString reason = QStringLiteral("twice %1 (%2)").arg(processorsText(limits.processors), processorsWhy(limits));
    if (jobs < byProcessors)
        reason = QStringLiteral("fewer than twice %1 (%2): %3 holds no more")
                     .arg(processorsText(limits.processors), processorsWhy(limits), memoryWhy(limits));
    return {jobs, reason};
}

int defaultJobsHere()
{
    return defaultJobs(processLimits()).jobs;
}

QString officesText(int offices, bool given, const ProcessLimits &limits, qint64 boundEach)
{
    const QString why = given ? QStringLiteral("as --jobs says") : defaultJobs(limits).reason;
    QString text = QStringLiteral("%1, %2").arg(officeWord(offices), why);
    if (!given && offices < defaultJobs(limits).jobs)
        text = QStringLiteral("%1, one for each file (the default: %2, %3)")
                   .arg(officeWord(offices), officeWord(defaultJobs(limits).jobs), why);
    if (boundEach > 0)
        text += QStringLiteral("; each bounded to %1 of address space").arg(bytesText(boundEach));
    return text;
}

} // namespace tablornis
