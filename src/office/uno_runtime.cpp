#include "uno_runtime.h"

#include "platform/failure.h"

#include <cppuhelper/bootstrap.hxx>

#include <csignal>
#include <cstdlib>
#include <mutex>

namespace tablornis {

namespace {

std::optional<QString> describeOfficeException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const css::uno::Exception &office) {
        return toQString(office.Message);
    } catch (...) {
        return {};
    }
}

} // namespace

css::uno::Reference<css::uno::XComponentContext> localUnoContext()
{
    static css::uno::Reference<css::uno::XComponentContext> context;
    static std::once_flag once;
    std::call_once(once, [] {
        // A pipe to an office that ends must not end this program.
        std::signal(SIGPIPE, SIG_IGN);
        // Bootstrapping without this crashes.
        setenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:/usr/lib/libreoffice/program/fundamentalrc", 0);
        context = cppu::defaultBootstrap_InitialComponentContext();
        // Every office call goes through this runtime, so its failures are
        // described in the office's words from here on.
        describeForeignExceptionsWith(describeOfficeException);
    });
    return context;
}

QString toQString(const rtl::OUString &text)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(text.getStr()), text.getLength());
}

rtl::OUString toOUString(const QString &text)
{
    return rtl::OUString(reinterpret_cast<const sal_Unicode *>(text.utf16()), text.size());
}

} // namespace tablornis
