#pragma once

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/task/XInteractionHandler.hpp>
#include <com/sun/star/uno/Sequence.hxx>

namespace tablornis {

// The record needs no bridge in C++: it is a plain struct.
css::beans::PropertyValue MakePropertyValue(const rtl::OUString &name, const css::uno::Any &value);

// The source is never stored: loaded hidden and read-only, it gets no lock
// file, and a file another office holds open loads as well. It never runs a
// macro of its own, nor updates a link. The office's questions while loading go to `interaction`.
// A filter named is used with its options; without one the office finds it.
css::uno::Sequence<css::beans::PropertyValue>
sourceLoadProperties(const css::uno::Reference<css::task::XInteractionHandler> &interaction,
                     const rtl::OUString &filterName = {}, const rtl::OUString &filterOptions = {});
// A new document: "Hidden" = hidden (the text document is shown, a scratch workbook is not).
css::uno::Sequence<css::beans::PropertyValue> newDocumentLoadProperties(bool hidden);

} // namespace tablornis
