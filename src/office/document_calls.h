#pragma once

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDispatchHelper.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/graphic/XGraphic.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QByteArray>

#include <QString>

#include <functional>

namespace tablornis {

// Small calls on the office's documents; each throws Failure with the given
// description where the object it needs is missing.

// The file URL the office reads and writes: absolute, percent-encoded.
QString fileUrl(const QString &path);
css::uno::Reference<css::frame::XController> controllerOf(const css::uno::Reference<css::lang::XComponent> &document,
                                                          const char *missing);
css::uno::Reference<css::frame::XFrame> frameOf(const css::uno::Reference<css::lang::XComponent> &document,
                                                const char *missing);
// The sheets of a spreadsheet document.
css::uno::Reference<css::container::XIndexAccess> sheetsOf(const css::uno::Reference<css::lang::XComponent> &document);
// The body text of a text document.
css::uno::Reference<css::text::XText> textOf(const css::uno::Reference<css::lang::XComponent> &writer);
// The text document's tables, in order.
css::uno::Reference<css::container::XIndexAccess> tablesOf(const css::uno::Reference<css::lang::XComponent> &writer);
// The table pasted last, or null when the document has none.
css::uno::Reference<css::uno::XInterface> lastTableOf(const css::uno::Reference<css::lang::XComponent> &writer);
void closeDocument(const css::uno::Reference<css::lang::XComponent> &document, const char *missing);
// Gives back the room of the cursors a text document made for our calls.
// Every call that reads or changes a text (a cell's string included) makes
// one, and the document keeps the room of each until it walks a
// paragraph's parts: read cell by cell, 1,000,000 cells kept some 700 MB.
void releaseCursors(const css::uno::Reference<css::lang::XComponent> &writer);
// Makes the changes of `change` to a text document without an undo step,
// which would copy what they change first.
void withoutUndo(const css::uno::Reference<css::lang::XComponent> &writer, const std::function<void()> &change);
css::uno::Any dispatch(const css::uno::Reference<css::frame::XDispatchHelper> &dispatcher,
                       const css::uno::Reference<css::frame::XFrame> &frame, const char *command,
                       const css::uno::Sequence<css::beans::PropertyValue> &args);
// A picture's drawing in the office's own metafile format, which holds every
// text it draws.
QByteArray pictureDrawing(const css::uno::Reference<css::uno::XComponentContext> &context,
                          const css::uno::Reference<css::graphic::XGraphic> &graphic);
// Whether such a drawing draws the text: it holds it as a count of UTF-16
// units followed by them.
bool drawsText(const QByteArray &drawing, const QString &text);
// Whether the office stores a bitmap copy of each metafile picture beside it
// (for readers that cannot draw the office's metafiles). The office makes
// that copy while it stores and keeps it until the document closes.
void storePicturePreviews(const css::uno::Reference<css::uno::XComponentContext> &context, bool store);
// Whether a dispatch's result says that the command failed.
bool dispatchFailed(const css::uno::Any &result);

} // namespace tablornis
