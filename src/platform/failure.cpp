#include "failure.h"

#include <com/sun/star/uno/Exception.hpp>

namespace tablornis {

QString describeException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Failure &failure) {
        return failure.description();
    } catch (const css::uno::Exception &office) {
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(office.Message.getStr()),
                                  office.Message.getLength());
    } catch (const std::exception &other) {
        return QString::fromLocal8Bit(other.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace tablornis
