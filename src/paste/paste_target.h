#pragma once

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/Sequence.hxx>

namespace tablornis {

// The text document a sheet is pasted into.
struct PasteTarget {
    css::uno::Reference<css::lang::XComponent> document;
    css::uno::Reference<css::frame::XController> controller;
    css::uno::Reference<css::frame::XFrame> frame;
    css::uno::Sequence<css::beans::PropertyValue> formatArgs; // the paste's clipboard format
};

} // namespace tablornis
