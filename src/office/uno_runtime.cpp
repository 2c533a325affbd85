#include "uno_runtime.h"

#include "platform/failure.h"

#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/lang/XComponent.hpp>

#include <cppuhelper/bootstrap.hxx>

#include <csignal>
#include <cstdlib>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <unistd.h>
#include <vector>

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

// Every bridge this process made. A bridge whose office ended has left the
// factory's list while its threads may still be on their way out; only
// disposing it waits for them.
std::mutex bridgesLock;
std::vector<css::uno::Reference<css::lang::XComponent>> knownBridges;

std::vector<css::uno::Reference<css::lang::XComponent>> existingBridges()
{
    std::vector<css::uno::Reference<css::lang::XComponent>> components;
    for (const auto &bridge : css::bridge::BridgeFactory::create(localUnoContext())->getExistingBridges())
        if (const css::uno::Reference<css::lang::XComponent> component{bridge, css::uno::UNO_QUERY}; component.is())
            components.push_back(component);
    return components;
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
        runtimeProcess = getpid();
    });
    return context;
}

void rememberOfficeBridges()
{
    const auto bridges = existingBridges();
    const std::lock_guard guard(bridgesLock);
    for (const auto &bridge : bridges)
        if (std::find(knownBridges.begin(), knownBridges.end(), bridge) == knownBridges.end())
            knownBridges.push_back(bridge);
}

void closeOfficeBridges()
{
    if (runtimeProcess != getpid())
        return;
    try {
        rememberOfficeBridges();
    } catch (const css::uno::Exception &) {
        // the factory is going already; the bridges known so far are closed
    }
    const std::lock_guard guard(bridgesLock);
    // Disposing a bridge, also one that ended with its office, joins its
    // reader and writer threads.
    for (const auto &bridge : knownBridges) {
        try {
            bridge->dispose();
        } catch (const css::uno::Exception &) {
            // a bridge that is going already
        }
    }
    knownBridges.clear();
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
