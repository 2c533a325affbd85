#pragma once

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDispatchHelper.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/lang/XComponent.hpp>

#include <QString>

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
void closeDocument(const css::uno::Reference<css::lang::XComponent> &document, const char *missing);
css::uno::Any dispatch(const css::uno::Reference<css::frame::XDispatchHelper> &dispatcher,
                       const css::uno::Reference<css::frame::XFrame> &frame, const char *command,
                       const css::uno::Sequence<css::beans::PropertyValue> &args);
// Whether a dispatch's result says that the command failed.
bool dispatchFailed(const css::uno::Any &result);

} // namespace tablornis
