#include "transfer/sheet_transfer.h"

#include "transfer/csv_options.h"
#include "transfer/linked_pictures.h"
#include "reports/plain_reports.h"
#include "office/document_calls.h"
#include "office/load_interaction.h"
#include "office/office_leftovers.h"
#include "office/office_process.h"
#include "office/staged_source.h"
#include "office/property_values.h"
#include "office/uno_runtime.h"
#include "platform/trap.h"

#include <com/sun/star/lang/IllegalArgumentException.hpp>

#include <rtl/ref.hxx>

#include <QFileInfo>

namespace tablornis {

void SheetTransfer::openSource(Trap &t)
{
    // The office's start has bounds of its own; a call's deadline would cut
    // a start on a busy machine.
    m_steps.fileStep(t, 120, [&] { m_connection.createServiceManager(); }, OfficeWatchdog::Bound::Own);
    m_steps.fileStep(t, 122, [&] { m_connection.createDesktop(); });
    m_steps.fileProcedureStep(t, 124, [&] { m_workbook.load(m_subject.sourcePath, [&] { return unwritableOutput(); }); });
    m_steps.fileStep(t, 126, [&] { m_connection.createDispatcher(); });
    m_steps.fileStep(t, 128, [&] { m_workbook.takeController(); });
    m_steps.fileStep(t, 130, [&] { m_workbook.takeFrame(); });
}

void SourceWorkbook::load(const QString &path, const std::function<QString()> &outputProblem)
{
    m_source.clear();
    QString unfit = unfitSource(path);
    if (unfit.isEmpty())
        unfit = outputProblem();
    if (!unfit.isEmpty())
        throw Failure(quoted(path) + QStringLiteral(": ") + unfit);
    // The office sees the file in a folder of its own, never what lies beside it.
    try {
        m_staged = std::make_unique<StagedSource>(path, officeSourcesDir(m_steps.office().setup().profileDir));
    } catch (const Failure &failure) {
        throw Failure(quoted(path) + QStringLiteral(": ") + failure.description());
    }
    // Its stored results are read from the file the office opens.
    m_stored.reset(m_staged->path());
    const rtl::Reference<LoadInteraction> interaction(new LoadInteraction);
    const auto properties = isTextTable(path)
        ? sourceLoadProperties(interaction.get(), csvFilterName, toOUString(csvFilterOptions(path)))
        : sourceLoadProperties(interaction.get());
    m_steps.inOffice(124, [&] {
        try {
            // Nothing is worked out again: every formula keeps the result the
            // file stored for it, which is what its author last saw.
            m_source = m_connection.desktop()->loadComponentFromURL(toOUString(fileUrl(m_staged->path())), "_blank", 0, properties);
            dropLinkedPictures(m_source);
        } catch (const css::lang::IllegalArgumentException &) {
            // An encrypted .xlsx asks for its password while its type is
            // found, and without one its type is not found.
            if (!interaction->passwordAsked())
                throw Failure(QStringLiteral("the file is not a spreadsheet that LibreOffice can open."));
        }
    });
    if (!m_source.is())
        throw Failure(quoted(path) + QStringLiteral(": ")
                      + (interaction->passwordAsked() ? QStringLiteral("the file is password-protected.")
                                                      : QStringLiteral("LibreOffice could not open the file; it may be damaged.")));
}

// The folder is tried before the file is opened, so that a folder no document
// can be stored in costs one report for the file, not one for each sheet.
QString SheetTransfer::unwritableOutput() const
{
    const ConversionOptions options = m_options.options();
    if (options.option4)
        return folderWriteProblem(options.text1);
    if (options.option5)
        return folderWriteProblem(QFileInfo(m_subject.sourcePath).absolutePath());
    return {};
}

} // namespace tablornis
