/*
 * Opens the source spreadsheet through the office connection as a chain of trap steps 120 to 130:
 * it makes the service manager and the desktop, then loads the file, then makes the dispatcher,
 * and then takes the loaded document's controller and frame. The load step runs only while the
 * office connection is not lost. The controller and frame steps read m_source, so they need the
 * load to have run first.
 */
#include "convert/sheet_transfer.h"

#include "convert/plain_reports.h"
#include "office/document_calls.h"
#include "office/load_interaction.h"
#include "office/uno_runtime.h"
#include "platform/trap.h"

#include <com/sun/star/lang/IllegalArgumentException.hpp>

#include <rtl/ref.hxx>

namespace tablornis {

void SheetTransfer::openSource(Trap &t)
{
    officeStep(t, 120, [&] { m_connection.createServiceManager(); });
    officeStep(t, 122, [&] { m_connection.createDesktop(); });
    if (!officeLost())
        t.step(124, [&] {
            // Cleared first, so a load that fails or throws leaves no earlier document in m_source
            // for the check below or the later steps.
            m_source.clear();
            if (const QString unfit = unfitSource(m_sourcePath); !unfit.isEmpty())
                throw Failure(quoted(m_sourcePath) + QStringLiteral(": ") + unfit);
            // The interaction handler goes into the load properties and records whether a password
            // was asked for, which picks the message when the load returns nothing.
            const rtl::Reference<LoadInteraction> interaction(new LoadInteraction);
            inOffice(124, [&] {
                try {
                    m_source = m_connection.desktop()->loadComponentFromURL(
                        toOUString(fileUrl(m_sourcePath)), "_blank", 0, sourceLoadProperties(interaction.get()));
                } catch (const css::lang::IllegalArgumentException &) {
                    throw Failure(QStringLiteral("the file is not a spreadsheet that LibreOffice can open."));
                }
            });
            if (!m_source.is())
                throw Failure(quoted(m_sourcePath) + QStringLiteral(": ")
                              + (interaction->passwordAsked()
                                     ? QStringLiteral("the file is password-protected.")
                                     : QStringLiteral("LibreOffice could not open the file; it may be damaged.")));
        });
    officeStep(t, 126, [&] { m_connection.createDispatcher(); });
    officeStep(t, 128, [&] {
        m_sourceController = controllerOf(m_source, "the file is not open, so there is nothing to convert.");
    });
    officeStep(t, 130, [&] { m_sourceFrame = frameOf(m_source, "the file is not open, so there is nothing to convert."); });
}

} // namespace tablornis
