#pragma once

#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XDispatchHelper.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

namespace tablornis {

class OfficeProcess;

// Service manager, desktop and dispatcher, made anew for every source file.
class OfficeConnection {
public:
    explicit OfficeConnection(OfficeProcess &office) : m_office(office) {}

    void createServiceManager(); // a fresh connection to the office
    void createDesktop();
    void createDispatcher();

    const css::uno::Reference<css::frame::XComponentLoader> &desktop() const;
    const css::uno::Reference<css::frame::XDispatchHelper> &dispatcher() const;
    // The office's component context, for its other services.
    const css::uno::Reference<css::uno::XComponentContext> &context() const;

private:
    OfficeProcess &m_office;
    css::uno::Reference<css::uno::XComponentContext> m_context;
    css::uno::Reference<css::lang::XMultiComponentFactory> m_serviceManager;
    css::uno::Reference<css::frame::XComponentLoader> m_desktop;
    css::uno::Reference<css::frame::XDispatchHelper> m_dispatcher;
};

} // namespace tablornis
