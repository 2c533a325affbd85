/*
 * Builds the office objects that one source file is worked through: a fresh context and service
 * manager from the office process, then a desktop and a dispatch helper made by that manager.
 * createServiceManager must run before the other two create calls, which read the manager. Each
 * accessor passes its object through required, with a message for when it is missing.
 */
#include "office_connection.h"

#include "office/office_ref.h"
#include "office/office_process.h"

namespace tablornis {

void OfficeConnection::createServiceManager()
{
    auto context = m_office.connect();
    m_serviceManager = required(context->getServiceManager(), "The office gave no service manager.");
    m_context = context;
}

void OfficeConnection::createDesktop()
{
    const auto &manager = required(m_serviceManager, "There is no connection to the office.");
    // UNO_QUERY_THROW throws when the made instance has no XComponentLoader, so a call that
    // returns never leaves m_desktop null.
    m_desktop.set(manager->createInstanceWithContext("com.sun.star.frame.Desktop", m_context), css::uno::UNO_QUERY_THROW);
}

void OfficeConnection::createDispatcher()
{
    const auto &manager = required(m_serviceManager, "There is no connection to the office.");
    m_dispatcher.set(manager->createInstanceWithContext("com.sun.star.frame.DispatchHelper", m_context),
                     css::uno::UNO_QUERY_THROW);
}

const css::uno::Reference<css::frame::XComponentLoader> &OfficeConnection::desktop() const
{
    return required(m_desktop, "There is no office desktop.");
}

const css::uno::Reference<css::frame::XDispatchHelper> &OfficeConnection::dispatcher() const
{
    return required(m_dispatcher, "There is no office dispatcher.");
}

const css::uno::Reference<css::uno::XComponentContext> &OfficeConnection::context() const
{
    return required(m_context, "There is no connection to the office.");
}

} // namespace tablornis
