#include "transfer/sheet_transfer.h"

#include "transfer/format_store.h"

#include "reports/plain_reports.h"
#include "office/document_calls.h"
#include "office/office_leftovers.h"
#include "office/office_process.h"
#include "office/partial_document.h"
#include "office/uno_runtime.h"
#include "platform/path_helpers.h"
#include "platform/trap.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>

namespace tablornis {

void SheetTransfer::storeDocument(Trap &t)
{
    const QChar separator = QDir::separator();
    const auto outputPathIn = [&](const QString &folder) {
        const QString stem = StripExtension(GetFileNamePart(m_sourcePath, separator));
        return NormalizeBackslashes(
            folder + separator + stem + QLatin1Char('_') + sheetName() + extensionOf(m_options.options().to), separator);
    };
    if (officeLost())
        return;
    // With neither output option set, the previous output path stays.
    if (t.test(178, [&] { return m_options.options().option4; })) {
        t.step(180, [&] { m_outputPath = outputPathIn(m_options.options().text1); });
    } else if (t.test(182, [&] { return m_options.options().option5; })) {
        t.step(184, [&] { m_outputPath = outputPathIn(GetFolderPart(m_sourcePath, separator)); });
    }
    t.step(186, [&] { m_outputPath.replace(separator, QLatin1Char('/')); });
    t.step(188, [&] { m_outputPath.replace(QStringLiteral("//"), QStringLiteral("/")); });
    t.step(190, [&] {
        m_outputUrl = fileUrl(m_outputPath);
        m_args.SaveArgs.getArray()[0] = MakePropertyValue("URL", css::uno::Any(toOUString(m_outputUrl)));
    });
    const DocumentFormat format = m_options.options().to;
    t.step(192, [&] { m_args.SaveArgs.getArray()[1] = MakePropertyValue("FilterName", css::uno::Any(rtl::OUString::createFromAscii(traitsOf(format).filter))); });
    if (officeLost())
        return;
    m_progress.stepBegun(FileProgress::Step::Storing);
    t.step(194, [&] {
        const QString target = QUrl(m_outputUrl).toLocalFile();
        // A document of an earlier run is replaced; one of this run is not.
        const QString first = m_outputs->claim(target, subject());
        if (!first.isEmpty())
            throw Failure(subject() + QStringLiteral(": not stored, since %1 gives the same document, %2, in this run.")
                                          .arg(first, quoted(target)));
        auto unclaim = qScopeGuard([&] { m_outputs->release(target, subject()); });
        // The subfolders of a folder of sources are made as they are needed.
        QDir().mkpath(QFileInfo(target).path());
        // Stored in the office's own folder and renamed once whole: a store
        // that is cut leaves no part of a document under its name, nor the
        // office's temporary files beside it.
        PartialDocument part(target, officeStoreDir(m_office.setup().profileDir));
        m_args.SaveArgs.getArray()[0] = MakePropertyValue("URL", css::uno::Any(toOUString(fileUrl(part.path()))));
        bool stored = false;
        inOffice(194, [&] { stored = storeAs(format, m_connection.dispatcher(), m_writerFrame, m_writer, m_args.SaveArgs); });
        // A save that did not happen must not pass for one that did.
        // Asked to stop while it was stored: the sheet was cut, and keeps no document.
        if (stopped())
            throw Failure(subject() + QStringLiteral(": not stored, since the conversion was stopped."));
        if (!stored || !QFileInfo::exists(part.path()) || !part.moveIntoPlace())
            throw Failure(subject() + QStringLiteral(": ") + unstoredReport(target));
        unclaim.dismiss();
        ++m_documentsStored;
    });
}

} // namespace tablornis
