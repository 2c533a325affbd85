#include "proof/document_xml.h"

#include "office/document_calls.h"
#include "office/office_ref.h"
#include "office/property_values.h"
#include "office/uno_runtime.h"

#include <com/sun/star/frame/XStorable.hpp>

namespace tablornis {

DocumentXml::DocumentXml(const css::uno::Reference<css::lang::XComponent> &writer)
    : m_file(m_folder.filePath(QStringLiteral("document.fodt")))
{
    if (!m_folder.isValid())
        throw Failure(QStringLiteral("no folder could be made to read the text document back."));
    const css::beans::PropertyValue filter = MakePropertyValue("FilterName", css::uno::Any(rtl::OUString("OpenDocument Text Flat XML")));
    queried<css::frame::XStorable>(writer, "there is no text document.")->storeToURL(toOUString(fileUrl(m_file.fileName())), {&filter, 1});
    if (!m_file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("the text document could not be read back."));
    if (m_file.size() > largest)
        throw Failure(QStringLiteral("the text document is too large to be read back."));
}

} // namespace tablornis
