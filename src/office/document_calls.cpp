/*
 * Helpers for driving an office document over UNO. They reach a document's controller, frame,
 * sheets, text and tables through interface queries, run edits with undo locked, close documents,
 * and send dispatch commands and read their results. They also render a graphic to bytes, search
 * those bytes for a string and switch an office setting. Each query is given a message text for a
 * missing interface; the functions keep no state of their own.
 */
#include "document_calls.h"

#include "office/office_ref.h"
#include "office/property_values.h"
#include "office/uno_runtime.h"

#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/configuration/theDefaultProvider.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNameReplace.hpp>
#include <com/sun/star/document/XUndoManagerSupplier.hpp>
#include <com/sun/star/frame/DispatchResultEvent.hpp>
#include <com/sun/star/frame/DispatchResultState.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <com/sun/star/io/TempFile.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/util/XChangesBatch.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QFileInfo>
#include <QUrl>
#include <QtEndian>

#include <limits>

namespace tablornis {

QString fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

css::uno::Reference<css::frame::XController> controllerOf(const css::uno::Reference<css::lang::XComponent> &document, const char *missing)
{
    const auto model = queried<css::frame::XModel>(document, missing);
    // The model may have no current controller; frameOf passes that result on to required with the
    // same message.
    return model->getCurrentController();
}

css::uno::Reference<css::frame::XFrame> frameOf(const css::uno::Reference<css::lang::XComponent> &document, const char *missing)
{
    return required(controllerOf(document, missing), missing)->getFrame();
}

css::uno::Reference<css::container::XIndexAccess> sheetsOf(const css::uno::Reference<css::lang::XComponent> &document)
{
    // The checks run in order: a document at all, then a spreadsheet, then sheets that can be
    // indexed.
    const auto spreadsheet = queried<css::sheet::XSpreadsheetDocument>(
        required(document, "the file is not open, so there is nothing to convert."), "the file is not a spreadsheet.");
    return queried<css::container::XIndexAccess>(spreadsheet->getSheets(), "the file has no sheets.");
}

css::uno::Reference<css::text::XText> textOf(const css::uno::Reference<css::lang::XComponent> &writer)
{
    return queried<css::text::XTextDocument>(writer, "no text document could be created.")->getText();
}

css::uno::Reference<css::container::XIndexAccess> tablesOf(const css::uno::Reference<css::lang::XComponent> &writer)
{
    return queried<css::container::XIndexAccess>(
        queried<css::text::XTextTablesSupplier>(writer, "no text document could be created.")->getTextTables(),
        "the text document has no tables.");
}

css::uno::Reference<css::uno::XInterface> lastTableOf(const css::uno::Reference<css::lang::XComponent> &writer)
{
    const auto tables = tablesOf(writer);
    const sal_Int32 count = tables->getCount();
    // No tables gives an empty reference; otherwise index count - 1 is queried softly, so a
    // non-interface value also gives an empty reference.
    return count == 0 ? css::uno::Reference<css::uno::XInterface>()
                      : css::uno::Reference<css::uno::XInterface>(tables->getByIndex(count - 1), css::uno::UNO_QUERY);
}

void withoutUndo(const css::uno::Reference<css::lang::XComponent> &writer, const std::function<void()> &change)
{
    const auto undo = queried<css::document::XUndoManagerSupplier>(writer, "no text document could be created.")->getUndoManager();
    // Each lock is matched by one unlock, on success and before a failure is passed on, so a
    // failing change does not leave undo locked.
    undo->lock();
    try {
        change();
    } catch (...) {
        undo->unlock();
        throw;
    }
    undo->unlock();
}

void closeDocument(const css::uno::Reference<css::lang::XComponent> &document, const char *missing)
{
    // close(true) gives ownership to a listener that vetoes the close.
    queried<css::util::XCloseable>(document, missing)->close(true);
}

void releaseCursors(const css::uno::Reference<css::lang::XComponent> &writer)
{
    // The text's end is in the paragraph that ends every text document; the
    // enumeration of its parts clears the document's list of cursors as it goes.
    const auto paragraphs = queried<css::container::XEnumerationAccess>(textOf(writer)->getEnd(), "the document has no text.")
                                ->createEnumeration();
    if (!paragraphs->hasMoreElements())
        return;
    const css::uno::Reference<css::container::XEnumerationAccess> paragraph(paragraphs->nextElement(), css::uno::UNO_QUERY);
    // An empty enumeration has already ended the function; this second enumeration is created only
    // for its effect and then dropped.
    if (paragraph.is())
        paragraph->createEnumeration();
}

css::uno::Any dispatch(const css::uno::Reference<css::frame::XDispatchHelper> &dispatcher, const css::uno::Reference<css::frame::XFrame> &frame,
                       const char *command, const css::uno::Sequence<css::beans::PropertyValue> &args)
{
    const auto provider = queried<css::frame::XDispatchProvider>(frame, "there is no document to send the command to.");
    // Sends the command with an empty target frame name and zero search flags; the result goes to
    // dispatchFailed.
    return dispatcher->executeDispatch(provider, rtl::OUString::createFromAscii(command), "", 0, args);
}

QByteArray pictureDrawing(const css::uno::Reference<css::uno::XComponentContext> &context,
                          const css::uno::Reference<css::graphic::XGraphic> &graphic)
{
    // A temporary file of the office's own: it sees no folder of ours.
    const auto file = css::io::TempFile::create(context);
    css::uno::Sequence<css::beans::PropertyValue> properties(2);
    properties.getArray()[0] = MakePropertyValue("OutputStream", css::uno::Any(css::uno::Reference<css::io::XStream>(file, css::uno::UNO_QUERY_THROW)));
    properties.getArray()[1] = MakePropertyValue("MimeType", css::uno::Any(rtl::OUString("image/x-svm")));
    css::graphic::GraphicProvider::create(context)->storeGraphic(graphic, properties);
    const auto length = file->getLength();
    // Writing left the position at the end; without the rewind the read would start there and come
    // back short.
    file->seek(0);
    css::uno::Sequence<sal_Int8> bytes;
    // An empty picture, one too long for a 32-bit count, or a short single read all fail; no
    // second read is tried.
    if (length <= 0 || length > std::numeric_limits<sal_Int32>::max()
        || file->getInputStream()->readBytes(bytes, static_cast<sal_Int32>(length)) != length)
        throw Failure(QStringLiteral("the picture could not be read back."));
    return QByteArray(reinterpret_cast<const char *>(bytes.getConstArray()), bytes.getLength());
}

bool drawsText(const QByteArray &drawing, const QString &text)
{
    // The needle is the text's 16-bit length, then each UTF-16 unit, all little-endian: "Hi" gives
    // the bytes 02 00 48 00 69 00.
    QByteArray needle(2, '\0');
    qToLittleEndian<quint16>(static_cast<quint16>(text.size()), needle.data());
    for (const QChar unit : text) {
        char bytes[2];
        qToLittleEndian<quint16>(unit.unicode(), bytes);
        needle.append(bytes, 2);
    }
    return drawing.contains(needle);
}

void storePicturePreviews(const css::uno::Reference<css::uno::XComponentContext> &context, bool store)
{
    css::uno::Sequence<css::uno::Any> node(1);
    node.getArray()[0] <<= css::beans::NamedValue("nodepath", css::uno::Any(rtl::OUString("/org.openoffice.Office.Common/Save/Graphic")));
    const auto settings = css::configuration::theDefaultProvider::get(context)->createInstanceWithArguments(
        "com.sun.star.configuration.ConfigurationUpdateAccess", node);
    // The new value reaches the office only when commitChanges runs after the replace.
    queried<css::container::XNameReplace>(settings, "the office's settings cannot be changed.")
        ->replaceByName("AddReplacementImages", css::uno::Any(store));
    queried<css::util::XChangesBatch>(settings, "the office's settings cannot be changed.")->commitChanges();
}

bool dispatchFailed(const css::uno::Any &result)
{
    css::frame::DispatchResultEvent event;
    // Only a DispatchResultEvent with State FAILURE counts; an empty result or any other value
    // reads as success.
    return (result >>= event) && event.State == css::frame::DispatchResultState::FAILURE;
}

} // namespace tablornis
