#include "transfer/format_store.h"

#include "office/document_calls.h"
#include "office/office_ref.h"
#include "office/property_values.h"

#include <com/sun/star/frame/XStorable.hpp>

namespace tablornis {

namespace {

// The filter's own settings: a PDF embeds every font it draws with, also the
// fourteen that PDF readers are expected to have (which the office leaves
// out by default), so that it shows the same everywhere.
css::uno::Sequence<css::beans::PropertyValue> filterData(DocumentFormat format)
{
    if (format != DocumentFormat::Pdf)
        return {};
    const css::beans::PropertyValue embedAll = MakePropertyValue("EmbedStandardFonts", css::uno::Any(true));
    return {&embedAll, 1};
}

} // namespace

bool storeAs(DocumentFormat format, const css::uno::Reference<css::frame::XDispatchHelper> &dispatcher,
             const css::uno::Reference<css::frame::XFrame> &frame, const css::uno::Reference<css::lang::XComponent> &document,
             const css::uno::Sequence<css::beans::PropertyValue> &saveArgs)
{
    if (!traitsOf(format).exported)
        return !dispatchFailed(dispatch(dispatcher, frame, ".uno:SaveAs", saveArgs));
    // ".uno:SaveAs" would make the export the document's own format, which
    // the office refuses for a format it cannot read back.
    const css::beans::PropertyValue args[] = {saveArgs[1],
                                              MakePropertyValue("FilterData", css::uno::Any(filterData(format)))};
    queried<css::frame::XStorable>(document, "no text document could be created.")
        ->storeToURL(saveArgs[0].Value.get<rtl::OUString>(), {args, 2});
    return true;
}

} // namespace tablornis
