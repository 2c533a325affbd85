#include "uno_runtime.h"

#include "platform/failure.h"

#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/lang/XComponent.hpp>

#include <cppuhelper/bootstrap.hxx>

#include <csignal>
#include <cstdlib>
#include <atomic>
#include <mutex>
#include <unistd.h>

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

// The process that started the runtime; a forked child has none of its threads.
std::atomic<pid_t> runtimeProcess{0};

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
        runtimeProcess = getpid();
    });
    return context;
}

void closeOfficeBridges()
{
    if (runtimeProcess != getpid())
        return;
    try {
        // One factory serves the whole runtime; disposing a bridge joins its
        // reader and writer threads.
        const auto bridges = css::bridge::BridgeFactory::create(localUnoContext())->getExistingBridges();
        for (const auto &bridge : bridges)
            if (const css::uno::Reference<css::lang::XComponent> component{bridge, css::uno::UNO_QUERY}; component.is())
                component->dispose();
    } catch (const css::uno::Exception &) {
        // a bridge that is going already
    }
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
