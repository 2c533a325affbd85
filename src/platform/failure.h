#pragma once

#include <QString>

#include <exception>
#include <optional>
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

// The description of an exception caught by a trap: ours, the standard
// library's, or one that the describer of foreign exceptions knows.
QString describeException(std::exception_ptr error);

// Describes the exceptions of a library this layer does not know (the
// office's); gives nothing for any other.
using ForeignExceptionDescriber = std::optional<QString> (*)(std::exception_ptr error);
void describeForeignExceptionsWith(ForeignExceptionDescriber describer);

} // namespace tablornis
