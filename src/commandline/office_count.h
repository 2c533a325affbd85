#pragma once

#include "platform/process_limits.h"

#include <QString>

namespace tablornis {

// The memory an office takes while it converts, about.
inline constexpr qint64 officeBytes = 250LL * 1024 * 1024;

// Offices to run at once when --jobs does not say: twice the processors this
// process may use, as many as its free memory holds (about 250 MB each) and
// its memory gives each a bound an office can work in; and why, in words.
struct OfficeCount {
    int jobs = 1;
    QString reason;
};
OfficeCount defaultJobs(const ProcessLimits &limits);
int defaultJobsHere();

// For the summary: how many offices a run used and why; `given` is true
// when --jobs set their number.
QString officesText(int offices, bool given, const ProcessLimits &limits, qint64 boundEach);

} // namespace tablornis
