/*
 * Runs one spreadsheet file through the office: opens it, then for each sheet with content selects
 * the used cells, copies them, pastes them into a new Writer document and stores it beside the
 * source or in a chosen folder. Calls into the office go through inOffice, which bounds them with
 * the watchdog and turns office errors into Failure reports headed by subject(). m_officeLost is
 * the shared signal: once set, officeStep leaves out remaining office steps, and convertFile
 * reopens the file before the next sheet. The references m_sheet, m_range, m_cursor, m_scratch and
 * m_writer are filled in order and read by later steps.
 */
#include "sheet_transfer.h"

#include "load_interaction.h"
#include "office_ref.h"
#include "path_helpers.h"
#include "plain_reports.h"
#include "platform/office_process.h"
#include "platform/trap.h"
#include "platform/uno_runtime.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/DispatchResultEvent.hpp>
#include <com/sun/star/frame/DispatchResultState.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets2.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/text/XTextGraphicObjectsSupplier.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <rtl/ref.hxx>

#include <QDateTime>
#include <QFileInfo>
#include <QUrl>

namespace tablornis {

using css::uno::Reference;
using css::uno::UNO_QUERY;

namespace {

// Values written as SelectedFormat for the clipboard-format paste command.
constexpr int htmlFormat = 51;
constexpr int rtfFormat = 10;
constexpr int metafileFormat = 3; // a vector picture: sharp at any zoom

// A relative path is first made absolute against the current directory, then turned into a fully
// encoded file URL.
QString fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

// The controller returned may be empty; only a document that is not a model is reported, with the
// missing message.
Reference<css::frame::XController> controllerOf(const Reference<css::lang::XComponent> &document, const char *missing)
{
    const auto model = queried<css::frame::XModel>(document, missing);
    return model->getCurrentController();
}

// Unlike controllerOf, an empty controller is reported here before its frame is read.
Reference<css::frame::XFrame> frameOf(const Reference<css::lang::XComponent> &document, const char *missing)
{
    return required(controllerOf(document, missing), missing)->getFrame();
}

// Reports no document, a document that is not a spreadsheet and missing sheets with three
// different messages.
Reference<css::container::XIndexAccess> sheetsOf(const Reference<css::lang::XComponent> &document)
{
    const auto spreadsheet = queried<css::sheet::XSpreadsheetDocument>(
        required(document, "the file is not open, so there is nothing to convert."), "the file is not a spreadsheet.");
    return queried<css::container::XIndexAccess>(spreadsheet->getSheets(), "the file has no sheets.");
}

// With true, a listener that vetoes the close takes over closing the document later.
void closeDocument(const Reference<css::lang::XComponent> &document, const char *missing)
{
    queried<css::util::XCloseable>(document, missing)->close(true);
}

// The command goes to the frame's own dispatch provider with an empty target frame name and no
// search flags; the result is returned unexamined.
css::uno::Any dispatch(const Reference<css::frame::XDispatchHelper> &dispatcher, const Reference<css::frame::XFrame> &frame,
                       const char *command, const css::uno::Sequence<css::beans::PropertyValue> &args)
{
    const auto provider = queried<css::frame::XDispatchProvider>(frame, "there is no document to send the command to.");
    return dispatcher->executeDispatch(provider, rtl::OUString::createFromAscii(command), "", 0, args);
}

// Only a result holding a DispatchResultEvent in the FAILURE state counts as failed; an empty
// result does not, which is why storeDocument also checks the file on disk.
bool dispatchFailed(const css::uno::Any &result)
{
    css::frame::DispatchResultEvent event;
    return (result >>= event) && event.State == css::frame::DispatchResultState::FAILURE;
}

// How many rows and columns of the range are shown, and so copied: hidden
// and filtered rows and columns stay behind.
std::pair<qint64, qint64> visibleExtent(const Reference<css::table::XCellRange> &range)
{
    // Each visible range adds its row span and column span to separate lists for coveredCount.
    const auto visible = queried<css::sheet::XCellRangesQuery>(range, "there is no cell range.")->queryVisibleCells();
    std::vector<std::pair<qint64, qint64>> rows;
    std::vector<std::pair<qint64, qint64>> columns;
    for (const auto &address : visible->getRangeAddresses()) {
        rows.emplace_back(address.StartRow, address.EndRow);
        columns.emplace_back(address.StartColumn, address.EndColumn);
    }
    return {coveredCount(rows), coveredCount(columns)};
}

// Every field, the sheet index included, must agree.
bool sameRange(const css::table::CellRangeAddress &a, const css::table::CellRangeAddress &b)
{
    return a.Sheet == b.Sheet && a.StartColumn == b.StartColumn && a.StartRow == b.StartRow
        && a.EndColumn == b.EndColumn && a.EndRow == b.EndRow;
}

} // namespace

// For example "Jan/Feb" becomes "Jan_Feb"; every other character is kept.
QString safeSheetName(const QString &sheetName)
{
    QString safe = sheetName;
    safe.replace(QLatin1Char('/'), QLatin1Char('_'));
    safe.replace(QChar(u'\0'), QLatin1Char('_'));
    return safe;
}

// The watchdog is given its deadline from the environment, a callable that ends the office and
// starts it again in the background, and the office's processor time.
SheetTransfer::SheetTransfer(OfficeProcess &office, const OptionsSource &options, Pause pause, Yield yield)
    : m_office(office)
    , m_watchdog(
          OfficeDeadline::fromEnvironment(),
          [this] {
              m_office.end();
              m_office.startInBackground();
          },
          [this] { return m_office.processorTime(); })
    , m_connection(office)
    , m_options(options)
    , m_pause(std::move(pause))
    , m_yield(std::move(yield))
{
}

// With no current sheet the subject is the quoted source path alone, as while the file is opened
// or closed.
QString SheetTransfer::subject() const
{
    if (m_currentSheet.isEmpty())
        return quoted(m_sourcePath);
    return QStringLiteral("Sheet %1 of %2").arg(quoted(m_currentSheet), quoted(m_sourcePath));
}

void SheetTransfer::inOffice(int line, const std::function<void()> &call)
{
    // Marks the office as lost before the report is built, so each later officeStep of this file
    // is left out.
    const auto lost = [&](const QString &what) {
        m_officeLost = true;
        return Failure(subject() + QStringLiteral(": ") + what + lossConsequence(!m_currentSheet.isEmpty(), line));
    };
    try {
        m_watchdog.run(call);
    } catch (const OfficeTimeout &timeout) {
        // A timeout always counts as a lost office.
        throw lost(timeout.description());
    } catch (const css::uno::RuntimeException &) {
        // A bridge whose office died fails every call from then on.
        if (!m_office.isRunning())
            throw lost(QStringLiteral("LibreOffice ended unexpectedly and is started again"));
        // A runtime error while the office still runs is reported as trouble with this step, and
        // the office is not marked lost.
        throw Failure(subject() + QStringLiteral(": ") + officeTrouble(line));
    } catch (const css::uno::Exception &) {
        // This handler follows the RuntimeException one because RuntimeException derives from
        // Exception and would otherwise be caught here.
        throw Failure(subject() + QStringLiteral(": ") + officeTrouble(line));
    } catch (const Failure &failure) {
        // Failures raised inside the call get the subject put in front, so every report names the
        // file and, where set, the sheet.
        throw Failure(subject() + QStringLiteral(": ") + failure.description());
    }
}

// When the office is lost the trap does not see the step at all.
void SheetTransfer::officeStep(Trap &t, int line, const std::function<void()> &call)
{
    if (!officeLost())
        t.step(line, [&] { inOffice(line, call); });
}

QString SheetTransfer::sheetName()
{
    return safeSheetName(m_currentSheet);
}

// Per-file state is reset, so a loss under the previous file does not carry over;
// m_documentsStored is not reset and counts over the whole run.
void SheetTransfer::convertFile(Trap &t, const QString &sourcePath)
{
    m_sourcePath = sourcePath;
    m_currentSheet.clear();
    m_officeLost = false;
    openSource(t);

    // Without a sheet count there is nothing to loop over: the file goes on to its closing steps.
    int lastSheetIndex = -1;
    // A count that fails leaves -1, so the loop below runs zero times.
    officeStep(t, 132, [&] { lastSheetIndex = sheetsOf(m_source)->getCount() - 1; });
    for (int sheetIndex = 0; sheetIndex <= lastSheetIndex; ++sheetIndex) {
        // The sheet in progress at the loss is not tried again: the loop goes on with the next
        // index.
        if (officeLost()) {
            // The office was replaced under the previous sheet: the file is
            // opened again on the fresh one, and the run goes on from here.
            m_currentSheet.clear();
            m_officeLost = false;
            openSource(t);
            // If the office is lost again while reopening, the remaining sheets are given up.
            if (officeLost())
                break;
        }
        convertSheet(t, sheetIndex);
        // The scratch workbook is closed and the name cleared after each sheet, so the closing
        // steps' reports name only the file.
        closeScratch();
        m_currentSheet.clear();
    }

    t.step(202, [&] { m_yield(); });
    t.step(204, [&] { m_yield(); });
    officeStep(t, 206, [&] { closeDocument(m_source, "the file is not open, so there is nothing to close."); });
    // A plain step, so the reference is dropped even when the office was lost.
    t.step(208, [&] { m_source.clear(); });
    // Lock files are removed whatever happened to the file.
    m_office.removeLeftoverLockFiles();
}

// Brings up the service manager and desktop, loads the source, then the dispatcher, controller and
// frame; each stage is left out once the office is lost.
void SheetTransfer::openSource(Trap &t)
{
    officeStep(t, 120, [&] { m_connection.createServiceManager(); });
    officeStep(t, 122, [&] { m_connection.createDesktop(); });
    if (!officeLost())
        t.step(124, [&] {
            // Cleared first, so a failed load never leaves the previous file's document in place.
            m_source.clear();
            // A file judged unfit is refused before the office is asked to load it.
            if (const QString unfit = unfitSource(m_sourcePath); !unfit.isEmpty())
                throw Failure(quoted(m_sourcePath) + QStringLiteral(": ") + unfit);
            // The handler is held by rtl::Reference through the load and after it, so
            // passwordAsked can still be read.
            const rtl::Reference<LoadInteraction> interaction(new LoadInteraction);
            inOffice(124, [&] {
                try {
                    m_source = m_connection.desktop()->loadComponentFromURL(
                        toOUString(fileUrl(m_sourcePath)), "_blank", 0, sourceLoadProperties(interaction.get()));
                } catch (const css::lang::IllegalArgumentException &) {
                    throw Failure(QStringLiteral("the file is not a spreadsheet that LibreOffice can open."));
                }
            });
            // A load that returned nothing is explained by whether a password was asked for.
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

// Runs one sheet through finding, selecting, copying, pasting and storing; each stage relies on
// references set by the ones before, and m_range must end as the selected used area because
// checkPasted measures it.
void SheetTransfer::convertSheet(Trap &t, int sheetIndex)
{
    officeStep(t, 134, [&] {
        // From here on failures name the sheet through m_currentSheet.
        m_sheet = queried<css::sheet::XSpreadsheet>(sheetsOf(m_source)->getByIndex(sheetIndex), "the sheet is missing.");
        m_currentSheet = toQString(queried<css::container::XNamed>(m_sheet, "the sheet is missing.")->getName());
    });
    officeStep(t, 136, [&] { m_range = required(m_sheet, "there is no sheet.")->getCellRangeByPosition(0, 0, 0, 0); });
    officeStep(t, 138, [&] {
        const auto cellRange = queried<css::sheet::XSheetCellRange>(m_range, "there is no cell range.");
        m_cursor = required(m_sheet, "there is no sheet.")->createCursorByRange(cellRange);
    });
    officeStep(t, 140, [&] {
        // With false the cursor collapses onto the last used cell, whose address gives the ends
        // read next.
        queried<css::sheet::XUsedAreaCursor>(m_cursor, "there is no cursor.")->gotoEndOfUsedArea(false);
    });
    officeStep(t, 142, [&] {
        m_endRow = queried<css::sheet::XCellRangeAddressable>(m_cursor, "there is no cursor.")->getRangeAddress().EndRow;
    });
    officeStep(t, 144, [&] {
        m_endColumn =
            queried<css::sheet::XCellRangeAddressable>(m_cursor, "there is no cursor.")->getRangeAddress().EndColumn;
    });
    // Content wholly within A1:B2 counts as an empty sheet.
    if (officeLost() || !t.test(146, [&] { return m_endRow > 1 || m_endColumn > 1; }))
        return;

    // Reached only when the used area ends past B2, for example at C1 with column 2; m_range grows
    // to A1 up to that end.
    officeStep(t, 148, [&] {
        m_range = required(m_sheet, "there is no sheet.")->getCellRangeByPosition(0, 0, m_endColumn, m_endRow);
    });
    // A copy without the sheet's own cells selected would carry whatever was
    // selected before: such a sheet is given up here.
    bool selected = false;
    officeStep(t, 150, [&] {
        // Defaults to the source's view and frame; a hidden sheet switches both to the scratch
        // workbook.
        auto controller = m_sourceController;
        m_copyFrame = m_sourceFrame;
        auto sheet = m_sheet;
        // A hidden sheet cannot be selected, and the source is read-only, so
        // it cannot be shown: its copy in a scratch workbook is selected instead.
        if (!queried<css::beans::XPropertySet>(m_sheet, "there is no sheet.")->getPropertyValue("IsVisible").get<bool>()) {
            m_scratch = m_connection.desktop()->loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                                                    newDocumentLoadProperties(true));
            const auto sheets = queried<css::sheet::XSpreadsheets2>(
                queried<css::sheet::XSpreadsheetDocument>(m_scratch, "no scratch workbook could be created.")->getSheets(),
                "no scratch workbook could be created.");
            // The copy goes to position 0 and the returned index fetches it.
            const auto at = sheets->importSheet(queried<css::sheet::XSpreadsheetDocument>(m_source, "the file is not open."),
                                                toOUString(m_currentSheet), 0);
            sheet = queried<css::sheet::XSpreadsheet>(
                queried<css::container::XIndexAccess>(sheets, "no scratch workbook could be created.")->getByIndex(at),
                "no scratch workbook could be created.");
            queried<css::beans::XPropertySet>(sheet, "there is no sheet.")->setPropertyValue("IsVisible", css::uno::Any(true));
            // Same bounds on the copy, so the selection, the copy and the later measuring all use
            // the scratch sheet.
            m_range = sheet->getCellRangeByPosition(0, 0, m_endColumn, m_endRow);
            controller = controllerOf(m_scratch, "no scratch workbook could be created.");
            m_copyFrame = controller->getFrame();
        }
        const auto view = queried<css::sheet::XSpreadsheetView>(controller, "the file is not open.");
        view->setActiveSheet(sheet);
        const auto selection = queried<css::view::XSelectionSupplier>(controller, "the file is not open.");
        selection->select(css::uno::Any(m_range));
        const auto wanted = queried<css::sheet::XCellRangeAddressable>(m_range, "there is no cell range.")->getRangeAddress();
        // A selection that is not one addressable range gives an empty reference and fails the
        // check.
        const Reference<css::sheet::XCellRangeAddressable> got(selection->getSelection(), UNO_QUERY);
        const auto shown = view->getActiveSheet();
        if (!got.is() || !sameRange(got->getRangeAddress(), wanted)
            || queried<css::container::XNamed>(shown, "no sheet is shown.")->getName() != toOUString(m_currentSheet))
            throw Failure(QStringLiteral("LibreOffice could not select the sheet's cells, so it was not converted."));
        // Reached only when the check passed; a step left out or stopped early keeps false, and
        // the sheet ends there.
        selected = true;
    });
    if (!selected)
        return;
    // Copies from m_copyFrame, the frame whose view holds the selection.
    officeStep(t, 152, [&] { dispatch(m_connection.dispatcher(), m_copyFrame, ".uno:Copy", m_args.NoArgs); });
    // A plain step, so the half-second pause runs even when the office is lost.
    t.step(154, [&] { m_pause(0.5); });
    officeStep(t, 156, [&] {
        m_writer = m_connection.desktop()->loadComponentFromURL("private:factory/swriter", "_blank", 0,
                                                               newDocumentLoadProperties(false));
    });
    officeStep(t, 158, [&] { m_writerController = controllerOf(m_writer, "no text document could be created."); });
    officeStep(t, 160, [&] { m_writerFrame = frameOf(m_writer, "no text document could be created."); });
    // paste and storeDocument read m_writer, m_writerFrame and m_range as set above.
    paste(t);
    storeDocument(t);
    officeStep(t, 196, [&] { closeDocument(m_writer, "no text document could be created."); });
    // A plain step, so the reference is dropped even after a loss.
    t.step(198, [&] { m_writer.clear(); });
}

void SheetTransfer::closeScratch()
{
    // Returns at once without a scratch workbook or after a loss.
    if (!m_scratch.is() || officeLost())
        return;
    try {
        // A failure to close is swallowed, and the reference is dropped either way.
        inOffice(196, [&] { closeDocument(m_scratch, "no scratch workbook."); });
    } catch (const Failure &) {
        // only a copy in the office's memory; it goes with the office
    }
    m_scratch.clear();
}

void SheetTransfer::paste(Trap &t)
{
    // Overwrites the first entry of FormatArgs, which must hold at least one element.
    const auto chooseFormat = [&](int format) {
        m_args.FormatArgs.getArray()[0] = MakePropertyValue("SelectedFormat", css::uno::Any(sal_Int16(format)));
    };
    // Dispatch and check share one office step, so a missing or short paste fails it.
    const auto pasteChosen = [&](int format, int line) {
        officeStep(t, line, [&] {
            dispatch(m_connection.dispatcher(), m_writerFrame, ".uno:ClipboardFormatItems", m_args.FormatArgs);
            checkPasted(format);
        });
    };
    // Only the first option that is set is used; with none set nothing is pasted.
    if (t.test(162, [&] { return m_options.options().option1; })) {
        t.step(164, [&] { chooseFormat(htmlFormat); });
        pasteChosen(htmlFormat, 166);
    } else if (t.test(168, [&] { return m_options.options().option2; })) {
        t.step(170, [&] { chooseFormat(rtfFormat); });
        pasteChosen(rtfFormat, 172);
    } else if (t.test(174, [&] { return m_options.options().option3; })) {
        // The suite's ordinary paste makes a table here, not a picture.
        chooseFormat(metafileFormat);
        pasteChosen(metafileFormat, 176);
    }
}

void SheetTransfer::checkPasted(int format)
{
    const auto tables = queried<css::container::XIndexAccess>(
        queried<css::text::XTextTablesSupplier>(m_writer, "no text document could be created.")->getTextTables(),
        "the text document has no tables.");
    // The picture format needs graphics and no table.
    if (format == metafileFormat) {
        const auto pictures =
            queried<css::text::XTextGraphicObjectsSupplier>(m_writer, "no text document could be created.")->getGraphicObjects();
        if (!pictures->hasElements() || tables->getCount() > 0)
            throw Failure(QStringLiteral("no picture of the cells arrived in the document."));
        return;
    }
    const auto [rows, columns] = visibleExtent(m_range);
    if (tables->getCount() == 0)
        throw Failure(QStringLiteral("no table arrived in the document."));
    // Only the first table is measured.
    const auto table = queried<css::text::XTextTable>(tables->getByIndex(0), "the text document has no tables.");
    const qint64 rowsArrived = table->getRows()->getCount();
    const qint64 columnsArrived = table->getColumns()->getCount();
    // More rows or columns than visible is accepted; fewer is a shortfall.
    if (rowsArrived < rows || columnsArrived < columns)
        throw Failure(shortfallReport(rowsArrived, rows, columnsArrived, columns));
}

// Builds the output path from the options, puts its file URL and the writer8 filter into SaveArgs,
// then saves and checks on disk that the save happened.
void SheetTransfer::storeDocument(Trap &t)
{
    const QChar separator = QDir::separator();
    const auto outputPathIn = [&](const QString &folder) {
        // The name is folder, separator, the stem, '_', the safe sheet name and ".odt": stem q and
        // sheet "Jan/Feb" give q_Jan_Feb.odt in that folder.
        const QString stem = StripExtension(GetFileNamePart(m_sourcePath, separator));
        return NormalizeBackslashes(folder + separator + stem + QLatin1Char('_') + sheetName() + QStringLiteral(".odt"),
                                    separator);
    };
    // After a loss nothing is built and the save is left out.
    if (officeLost())
        return;
    // With neither output option set, the previous output path stays.
    if (t.test(178, [&] { return m_options.options().option4; })) {
        // option4 wins over option5; text1 holds the chosen folder.
        t.step(180, [&] { m_outputPath = outputPathIn(m_options.options().text1); });
    } else if (t.test(182, [&] { return m_options.options().option5; })) {
        t.step(184, [&] { m_outputPath = outputPathIn(GetFolderPart(m_sourcePath, separator)); });
    }
    // Native separators become '/', which changes nothing where the separator already is '/'.
    t.step(186, [&] { m_outputPath.replace(separator, QLatin1Char('/')); });
    // Each non-overlapping "//" is replaced once, so "a//b" becomes "a/b".
    t.step(188, [&] { m_outputPath.replace(QStringLiteral("//"), QStringLiteral("/")); });
    t.step(190, [&] {
        m_outputUrl = fileUrl(m_outputPath);
        // SaveArgs must hold at least two entries: the URL goes in the first, the filter in the
        // second.
        m_args.SaveArgs.getArray()[0] = MakePropertyValue("URL", css::uno::Any(toOUString(m_outputUrl)));
    });
    t.step(192, [&] { m_args.SaveArgs.getArray()[1] = MakePropertyValue("FilterName", css::uno::Any(rtl::OUString("writer8"))); });
    if (officeLost())
        return;
    t.step(194, [&] {
        // The saved file's local path is derived back from the URL.
        const QString target = QUrl(m_outputUrl).toLocalFile();
        m_office.watchLockFile(target);
        const QFileInfo before(target);
        // A file that did not exist gives an invalid time, which a real modification time differs
        // from.
        const QDateTime modifiedBefore = before.exists() ? before.lastModified() : QDateTime();
        css::uno::Any result;
        inOffice(194, [&] { result = dispatch(m_connection.dispatcher(), m_writerFrame, ".uno:SaveAs", m_args.SaveArgs); });
        // A save that did not happen must not pass for one that did.
        const QFileInfo after(target);
        // The save counts only if the command did not report failure, the file exists and its
        // modification time changed.
        if (dispatchFailed(result) || !after.exists() || after.lastModified() == modifiedBefore)
            throw Failure(subject() + QStringLiteral(": ") + unstoredReport(target));
        // Counted only after that check passed.
        ++m_documentsStored;
    });
}

} // namespace tablornis
