#pragma once

#include "transfer/document_format.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XDispatchHelper.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/Sequence.hxx>

namespace tablornis {

// Stores the text document with the store arguments `saveArgs` (the URL and
// the filter's name): a format of the office's own through ".uno:SaveAs" in
// its frame, an export (a PDF) as a copy, with every font embedded. False
// when the office says it did not store it.
bool storeAs(DocumentFormat format, const css::uno::Reference<css::frame::XDispatchHelper> &dispatcher,
             const css::uno::Reference<css::frame::XFrame> &frame, const css::uno::Reference<css::lang::XComponent> &document,
             const css::uno::Sequence<css::beans::PropertyValue> &saveArgs);

} // namespace tablornis
