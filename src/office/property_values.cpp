#include "property_values.h"

namespace tablornis {

css::beans::PropertyValue MakePropertyValue(const rtl::OUString &name, const css::uno::Any &value)
{
    css::beans::PropertyValue record;
    record.Name = name;
    record.Value = value;
    return record;
}

css::uno::Sequence<css::beans::PropertyValue>
sourceLoadProperties(const css::uno::Reference<css::task::XInteractionHandler> &interaction)
{
    const css::beans::PropertyValue properties[] = {MakePropertyValue("Hidden", css::uno::Any(true)),
                                                    MakePropertyValue("ReadOnly", css::uno::Any(true)),
                                                    MakePropertyValue("InteractionHandler", css::uno::Any(interaction))};
    return css::uno::Sequence<css::beans::PropertyValue>(properties, 3);
}

css::uno::Sequence<css::beans::PropertyValue> newDocumentLoadProperties(bool hidden)
{
    const css::beans::PropertyValue property = MakePropertyValue("Hidden", css::uno::Any(hidden));
    return css::uno::Sequence<css::beans::PropertyValue>(&property, 1);
}

} // namespace tablornis
