/*
 * Test double for ErrorReporter that appends each report in arrival order, so tests can check
 * locations, descriptions and, through lines, the sequence of reported line numbers.
 */
#pragma once

#include "platform/trap.h"

#include <vector>

namespace tablornis::testing {

struct Report {
    QString location;
    QString description;
    int line;
};

// Keeps every failure a trap reports.
class CollectingReporter : public ErrorReporter {
public:
    void report(const QString &location, const QString &description, int line) override
    {
        reports.push_back({location, description, line});
    }
    std::vector<int> lines() const
    {
        std::vector<int> result;
        for (const Report &report : reports)
            result.push_back(report.line);
        return result;
    }
    std::vector<Report> reports;
};

} // namespace tablornis::testing
