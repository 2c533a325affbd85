#pragma once

#include "platform/failure.h"

#include <QString>

#include <utility>

namespace tablornis {

// Receives every unexpected failure of a trapped procedure.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    virtual void report(const QString &location, const QString &description, int line) = 0;
};

// The error trap of one invocation of a trapped procedure. Each numbered step
// runs through it; a failure is reported with the step's line and the
// procedure carries on with the next step.
class Trap {
public:
    Trap(ErrorReporter &reporter, QString location)
        : m_reporter(reporter), m_location(std::move(location)) {}

    // A plain step. Returns false when it failed (and was reported).
    template <class F> bool step(int line, F &&action)
    {
        m_line = line;
        try {
            std::forward<F>(action)();
            return true;
        } catch (...) {
            fail(std::current_exception());
            return false;
        }
    }

    // The test of a conditional. A failed test continues into the branch it guards.
    template <class F> bool test(int line, F &&condition) { return evaluate(line, std::forward<F>(condition), true); }

    // The test of a conditional whose branch only leaves the procedure: a
    // failed test counts as an empty branch and the procedure goes on.
    template <class F> bool leaveIf(int line, F &&condition)
    {
        return evaluate(line, std::forward<F>(condition), false);
    }

    int line() const { return m_line; }
    const QString &location() const { return m_location; }

private:
    template <class F> bool evaluate(int line, F &&condition, bool whenFailed)
    {
        m_line = line;
        try {
            return std::forward<F>(condition)();
        } catch (...) {
            fail(std::current_exception());
            return whenFailed;
        }
    }

    void fail(std::exception_ptr error) { m_reporter.report(m_location, describeException(error), m_line); }

    ErrorReporter &m_reporter;
    QString m_location;
    int m_line = 0;
};

} // namespace tablornis
