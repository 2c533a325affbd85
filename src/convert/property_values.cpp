/*
 * Builds the name and value records that the office's calls take as arguments, including the
 * single-entry list used when loading a document.
 */
#include "property_values.h"

namespace tablornis {

css::beans::PropertyValue MakePropertyValue(const rtl::OUString &name, const css::uno::Any &value)
{
    css::beans::PropertyValue record;
    record.Name = name;
    record.Value = value;
    return record;
}

css::uno::Sequence<css::beans::PropertyValue> loadProperties(bool hidden)
{
    css::uno::Sequence<css::beans::PropertyValue> properties(1);
    // With "Hidden" set to true, the office loads the document without showing a window.
    properties.getArray()[0] = MakePropertyValue("Hidden", css::uno::Any(hidden));
    return properties;
}

} // namespace tablornis
