/*
 * Turns any caught exception into text for the user. A registered describer is asked first about
 * foreign exceptions; otherwise the exception is rethrown and matched against known types.
 */
#include "failure.h"

#include <atomic>

namespace tablornis {

namespace {

// Atomic, so the describer can be set on one thread while another thread describes an exception.
std::atomic<ForeignExceptionDescriber> foreignDescriber{nullptr};

} // namespace

void describeForeignExceptionsWith(ForeignExceptionDescriber describer)
{
    foreignDescriber = describer;
}

QString describeException(std::exception_ptr error)
{
    if (const ForeignExceptionDescriber foreign = foreignDescriber)
        if (std::optional<QString> description = foreign(error))
            return *description;
    try {
        std::rethrow_exception(error);
    } catch (const Failure &failure) {
        return failure.description();
    } catch (const std::exception &other) {
        return QString::fromLocal8Bit(other.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace tablornis
