#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace tablornis {

// An unexpected failure of one step, carrying the description the user sees.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString &description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    const QString &description() const { return m_description; }

private:
    QString m_description;
};

// The description of an exception caught by a trap: ours, the office's or the library's.
QString describeException(std::exception_ptr error);

} // namespace tablornis
