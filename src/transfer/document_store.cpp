#include "transfer/sheet_transfer.h"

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
        const QString stem = StripExtension(GetFileNamePart(m_subject.sourcePath, separator));
        return NormalizeBackslashes(folder + separator + stem + QLatin1Char('_') + safeSheetName(m_subject.sheet)
                                        + extensionOf(m_options.options().to),
                                    separator);
    };
    if (m_steps.officeLost())
        return;
    // With neither output option set, the previous output path stays.
    if (t.test(178, [&] { return m_options.options().option4; })) {
        t.step(180, [&] { m_document.setOutputPath(outputPathIn(m_options.options().text1)); });
    } else if (t.test(182, [&] { return m_options.options().option5; })) {
        t.step(184, [&] { m_document.setOutputPath(outputPathIn(GetFolderPart(m_subject.sourcePath, separator))); });
    }
    t.step(186, [&] { m_document.setOutputPath(QString(m_document.outputPath()).replace(separator, QLatin1Char('/'))); });
    t.step(188, [&] {
        m_document.setOutputPath(QString(m_document.outputPath()).replace(QStringLiteral("//"), QStringLiteral("/")));
    });
    const DocumentFormat format = m_options.options().to;
    t.step(190, [&] { m_document.setOutputUrl(fileUrl(m_document.outputPath())); });
    t.step(192, [&] { m_document.setFilter(rtl::OUString::createFromAscii(traitsOf(format).filter)); });
    if (m_steps.officeLost())
        return;
    m_progress.stepBegun(FileProgress::Step::Storing);
    t.step(194, [&] {
        const QString target = QUrl(m_document.outputUrl()).toLocalFile();
        // A document of an earlier run is replaced; one of this run is not.
        const QString first = m_tally.outputs->claim(target, m_subject.text());
        if (!first.isEmpty())
            throw Failure(m_subject.text() + QStringLiteral(": not stored, since %1 gives the same document, %2, in this run.")
                                          .arg(first, quoted(target)));
        auto unclaim = qScopeGuard([&] { m_tally.outputs->release(target, m_subject.text()); });
        // The subfolders of a folder of sources are made as they are needed.
        QDir().mkpath(QFileInfo(target).path());
        // Stored in the office's own folder and renamed once whole: a store
        // that is cut leaves no part of a document under its name, nor the
        // office's temporary files beside it.
        PartialDocument part(target, officeStoreDir(m_steps.office().setup().profileDir));
        bool stored = false;
        m_steps.inOffice(194, [&] { stored = m_document.storeAt(format, fileUrl(part.path())); });
        // A save that did not happen must not pass for one that did.
        // Asked to stop while it was stored: the sheet was cut, and keeps no document.
        if (m_steps.stopped())
            throw Failure(m_subject.text() + QStringLiteral(": not stored, since the conversion was stopped."));
        if (!stored || !QFileInfo::exists(part.path()) || !part.moveIntoPlace())
            throw Failure(m_subject.text() + QStringLiteral(": ") + unstoredReport(target));
        unclaim.dismiss();
        ++m_tally.documentsStored;
    });
}

} // namespace tablornis
