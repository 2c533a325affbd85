/*
 * Builds the property lists the office takes when it loads a source file or makes a new document.
 */
#include "property_values.h"

#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>

#include <vector>

namespace tablornis {

css::beans::PropertyValue MakePropertyValue(const rtl::OUString &name, const css::uno::Any &value)
{
    css::beans::PropertyValue record;
    record.Name = name;
    record.Value = value;
    return record;
}

css::uno::Sequence<css::beans::PropertyValue>
sourceLoadProperties(const css::uno::Reference<css::task::XInteractionHandler> &interaction,
                     const rtl::OUString &filterName, const rtl::OUString &filterOptions)
{
    // The five fixed properties always come first, and the filter ones follow only when a filter
    // is named.
    std::vector<css::beans::PropertyValue> properties{
        MakePropertyValue("Hidden", css::uno::Any(true)), MakePropertyValue("ReadOnly", css::uno::Any(true)),
        MakePropertyValue("MacroExecutionMode", css::uno::Any(css::document::MacroExecMode::NEVER_EXECUTE)),
        // Its links keep what they showed when the file was stored.
        MakePropertyValue("UpdateDocMode", css::uno::Any(css::document::UpdateDocMode::NO_UPDATE)),
        MakePropertyValue("InteractionHandler", css::uno::Any(interaction))};
    // An empty filter name leaves out both filter entries, so any filter options given with it are
    // dropped too.
    if (!filterName.isEmpty()) {
        properties.push_back(MakePropertyValue("FilterName", css::uno::Any(filterName)));
        properties.push_back(MakePropertyValue("FilterOptions", css::uno::Any(filterOptions)));
    }
    // The count is narrowed to sal_Int32, the sequence's size type.
    return css::uno::Sequence<css::beans::PropertyValue>(properties.data(), static_cast<sal_Int32>(properties.size()));
}

css::uno::Sequence<css::beans::PropertyValue> newDocumentLoadProperties(bool hidden)
{
    // A sequence of exactly one record, built from the single property's address.
    const css::beans::PropertyValue property = MakePropertyValue("Hidden", css::uno::Any(hidden));
    return css::uno::Sequence<css::beans::PropertyValue>(&property, 1);
}

} // namespace tablornis
