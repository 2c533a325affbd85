#include "sheet_transfer.h"

#include "office_ref.h"
#include "path_helpers.h"
#include "platform/office_process.h"
#include "platform/trap.h"
#include "platform/uno_runtime.h"

#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/DispatchResultEvent.hpp>
#include <com/sun/star/frame/DispatchResultState.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <QDateTime>
#include <QFileInfo>
#include <QUrl>

namespace tablornis {

using css::uno::Reference;
using css::uno::UNO_QUERY;

namespace {

QString fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

Reference<css::frame::XController> controllerOf(const Reference<css::lang::XComponent> &document, const char *missing)
{
    const auto model = queried<css::frame::XModel>(document, missing);
    return model->getCurrentController();
}

Reference<css::frame::XFrame> frameOf(const Reference<css::lang::XComponent> &document, const char *missing)
{
    return required(controllerOf(document, missing), "The document has no controller.")->getFrame();
}

Reference<css::container::XIndexAccess> sheetsOf(const Reference<css::lang::XComponent> &document)
{
    const auto spreadsheet =
        queried<css::sheet::XSpreadsheetDocument>(document, "The source file is not open as a spreadsheet.");
    return queried<css::container::XIndexAccess>(spreadsheet->getSheets(), "The spreadsheet has no sheets.");
}

void closeDocument(const Reference<css::lang::XComponent> &document, const char *missing)
{
    queried<css::util::XCloseable>(document, missing)->close(true);
}

css::uno::Any dispatch(const Reference<css::frame::XDispatchHelper> &dispatcher, const Reference<css::frame::XFrame> &frame,
                       const char *command, const css::uno::Sequence<css::beans::PropertyValue> &args)
{
    const auto provider = queried<css::frame::XDispatchProvider>(frame, "There is no frame to send the command to.");
    return dispatcher->executeDispatch(provider, rtl::OUString::createFromAscii(command), "", 0, args);
}

bool dispatchFailed(const css::uno::Any &result)
{
    css::frame::DispatchResultEvent event;
    return (result >>= event) && event.State == css::frame::DispatchResultState::FAILURE;
}

} // namespace

QString safeSheetName(const QString &sheetName)
{
    QString safe = sheetName;
    safe.replace(QLatin1Char('/'), QLatin1Char('_'));
    safe.replace(QChar(u'\0'), QLatin1Char('_'));
    return safe;
}

SheetTransfer::SheetTransfer(OfficeProcess &office, const OptionsSource &options, Pause pause, Yield yield)
    : m_office(office)
    , m_watchdog(OfficeWatchdog::limitFromEnvironment(),
                 [this] {
                     m_officeLost = QStringLiteral("LibreOffice was restarted; this file cannot be finished.");
                     m_office.end();
                     m_office.startInBackground();
                 })
    , m_connection(office)
    , m_options(options)
    , m_pause(std::move(pause))
    , m_yield(std::move(yield))
{
}

void SheetTransfer::inOffice(const std::function<void()> &call)
{
    if (!m_officeLost.isEmpty())
        throw Failure(m_officeLost);
    try {
        m_watchdog.run(call);
    } catch (const css::lang::DisposedException &) {
        if (m_office.isRunning())
            throw;
        m_officeLost = QStringLiteral("LibreOffice ended unexpectedly; this file cannot be finished.");
        throw Failure(m_officeLost);
    }
}

void SheetTransfer::officeStep(Trap &t, int line, const std::function<void()> &call)
{
    t.step(line, [&] { inOffice(call); });
}

QString SheetTransfer::sheetName()
{
    QString name;
    inOffice([&] { name = toQString(queried<css::container::XNamed>(m_sheet, "There is no sheet.")->getName()); });
    return safeSheetName(name);
}

void SheetTransfer::convertFile(Trap &t, const QString &sourcePath)
{
    m_officeLost.clear(); // a fresh connection follows
    officeStep(t, 120, [&] { m_connection.createServiceManager(); });
    officeStep(t, 122, [&] { m_connection.createDesktop(); });
    officeStep(t, 124, [&] {
        m_source = m_connection.desktop()->loadComponentFromURL(toOUString(fileUrl(sourcePath)), "_blank", 0,
                                                               sourceLoadProperties());
    });
    officeStep(t, 126, [&] { m_connection.createDispatcher(); });
    officeStep(t, 128, [&] { m_sourceController = controllerOf(m_source, "The source file could not be opened."); });
    officeStep(t, 130, [&] { m_sourceFrame = frameOf(m_source, "The source file could not be opened."); });

    // Without a sheet count there is nothing to loop over: the file goes on to its closing steps.
    int lastSheetIndex = -1;
    officeStep(t, 132, [&] { lastSheetIndex = sheetsOf(m_source)->getCount() - 1; });
    for (int sheetIndex = 0; sheetIndex <= lastSheetIndex; ++sheetIndex)
        convertSheet(t, sourcePath, sheetIndex);

    t.step(202, [&] { m_yield(); });
    t.step(204, [&] { m_yield(); });
    officeStep(t, 206, [&] { closeDocument(m_source, "The source file could not be opened."); });
    t.step(208, [&] { m_source.clear(); });
    m_office.removeLeftoverLockFiles();
}

void SheetTransfer::convertSheet(Trap &t, const QString &sourcePath, int sheetIndex)
{
    officeStep(t, 134, [&] {
        m_sheet = queried<css::sheet::XSpreadsheet>(sheetsOf(m_source)->getByIndex(sheetIndex), "The sheet is missing.");
    });
    officeStep(t, 136, [&] { m_range = required(m_sheet, "There is no sheet.")->getCellRangeByPosition(0, 0, 0, 0); });
    officeStep(t, 138, [&] {
        const auto cellRange = queried<css::sheet::XSheetCellRange>(m_range, "There is no cell range.");
        m_cursor = required(m_sheet, "There is no sheet.")->createCursorByRange(cellRange);
    });
    officeStep(t, 140, [&] {
        queried<css::sheet::XUsedAreaCursor>(m_cursor, "There is no cursor.")->gotoEndOfUsedArea(false);
    });
    officeStep(t, 142, [&] {
        m_endRow = queried<css::sheet::XCellRangeAddressable>(m_cursor, "There is no cursor.")->getRangeAddress().EndRow;
    });
    officeStep(t, 144, [&] {
        m_endColumn =
            queried<css::sheet::XCellRangeAddressable>(m_cursor, "There is no cursor.")->getRangeAddress().EndColumn;
    });
    // Content wholly within A1:B2 counts as an empty sheet.
    if (!t.test(146, [&] { return m_endRow > 1 || m_endColumn > 1; }))
        return;

    officeStep(t, 148, [&] {
        m_range = required(m_sheet, "There is no sheet.")->getCellRangeByPosition(0, 0, m_endColumn, m_endRow);
    });
    officeStep(t, 150, [&] {
        queried<css::view::XSelectionSupplier>(m_sourceController, "The source file has no controller.")
            ->select(css::uno::Any(m_range));
    });
    officeStep(t, 152, [&] { dispatch(m_connection.dispatcher(), m_sourceFrame, ".uno:Copy", m_args.NoArgs); });
    t.step(154, [&] { m_pause(0.5); });
    officeStep(t, 156, [&] {
        m_writer = m_connection.desktop()->loadComponentFromURL("private:factory/swriter", "_blank", 0,
                                                               newDocumentLoadProperties());
    });
    officeStep(t, 158, [&] { m_writerController = controllerOf(m_writer, "The text document could not be created."); });
    officeStep(t, 160, [&] { m_writerFrame = frameOf(m_writer, "The text document could not be created."); });
    paste(t);
    storeDocument(t, sourcePath);
    officeStep(t, 196, [&] { closeDocument(m_writer, "The text document could not be created."); });
    t.step(198, [&] { m_writer.clear(); });
}

void SheetTransfer::paste(Trap &t)
{
    const auto pasteFormat = [&](int format, int line) {
        t.step(line, [&] { m_args.FormatArgs.getArray()[0] = MakePropertyValue("SelectedFormat", css::uno::Any(sal_Int16(format))); });
        officeStep(t, line + 2, [&] {
            dispatch(m_connection.dispatcher(), m_writerFrame, ".uno:ClipboardFormatItems", m_args.FormatArgs);
        });
    };
    if (t.test(162, [&] { return m_options.options().option1; })) {
        pasteFormat(51, 164); // HTML
    } else if (t.test(168, [&] { return m_options.options().option2; })) {
        pasteFormat(10, 170); // RTF
    } else if (t.test(174, [&] { return m_options.options().option3; })) {
        officeStep(t, 176, [&] { dispatch(m_connection.dispatcher(), m_writerFrame, ".uno:Paste", m_args.NoArgs); });
    }
}

void SheetTransfer::storeDocument(Trap &t, const QString &sourcePath)
{
    const QChar separator = QDir::separator();
    const auto outputPathIn = [&](const QString &folder) {
        const QString stem = StripExtension(GetFileNamePart(sourcePath, separator));
        return NormalizeBackslashes(folder + separator + stem + QLatin1Char('_') + sheetName() + QStringLiteral(".odt"),
                                    separator);
    };
    // With neither output option set, the previous output path stays.
    if (t.test(178, [&] { return m_options.options().option4; })) {
        t.step(180, [&] { m_outputPath = outputPathIn(m_options.options().text1); });
    } else if (t.test(182, [&] { return m_options.options().option5; })) {
        t.step(184, [&] { m_outputPath = outputPathIn(GetFolderPart(sourcePath, separator)); });
    }
    t.step(186, [&] { m_outputPath.replace(separator, QLatin1Char('/')); });
    t.step(188, [&] { m_outputPath.replace(QStringLiteral("//"), QStringLiteral("/")); });
    t.step(190, [&] {
        m_outputUrl = fileUrl(m_outputPath);
        m_args.SaveArgs.getArray()[0] = MakePropertyValue("URL", css::uno::Any(toOUString(m_outputUrl)));
    });
    t.step(192, [&] { m_args.SaveArgs.getArray()[1] = MakePropertyValue("FilterName", css::uno::Any(rtl::OUString("writer8"))); });
    t.step(194, [&] {
        const QString target = QUrl(m_outputUrl).toLocalFile();
        m_office.watchLockFile(target);
        const QFileInfo before(target);
        const QDateTime modifiedBefore = before.exists() ? before.lastModified() : QDateTime();
        css::uno::Any result;
        inOffice([&] { result = dispatch(m_connection.dispatcher(), m_writerFrame, ".uno:SaveAs", m_args.SaveArgs); });
        // A save that did not happen must not pass for one that did.
        const QFileInfo after(target);
        if (dispatchFailed(result) || !after.exists() || after.lastModified() == modifiedBefore)
            throw Failure(QStringLiteral("The document could not be stored as %1").arg(target));
        ++m_documentsStored;
    });
}

} // namespace tablornis
