/*
 * Drives one new, empty text document through the office. create must run before takeController
 * and takeFrame. The paste and store arguments are sequences of fixed size, filled slot by slot:
 * SelectedFormat in the single format slot, URL in save slot 0 and FilterName in save slot 1.
 */
#include "transfer/text_document.h"

#include "transfer/format_store.h"

#include "office/document_calls.h"
#include "office/office_connection.h"
#include "office/property_values.h"
#include "office/uno_runtime.h"

namespace tablornis {

void TextDocument::create()
{
    m_document = m_connection.desktop()->loadComponentFromURL("private:factory/swriter", "_blank", 0,
                                                              newDocumentLoadProperties(false));
}

void TextDocument::takeController()
{
    m_controller = controllerOf(m_document, "no text document could be created.");
}

void TextDocument::takeFrame()
{
    m_frame = frameOf(m_document, "no text document could be created.");
}

void TextDocument::chooseFormat(int format)
{
    m_formatArgs.getArray()[0] = MakePropertyValue("SelectedFormat", css::uno::Any(sal_Int16(format)));
}

void TextDocument::setOutputUrl(const QString &url)
{
    m_outputUrl = url;
    // The URL is kept for outputUrl() and also goes into save slot 0, which storeAt and setFilter
    // leave in place.
    m_saveArgs.getArray()[0] = MakePropertyValue("URL", css::uno::Any(toOUString(url)));
}

void TextDocument::setFilter(const rtl::OUString &filterName)
{
    m_saveArgs.getArray()[1] = MakePropertyValue("FilterName", css::uno::Any(filterName));
}

bool TextDocument::storeAt(DocumentFormat format, const QString &url)
{
    // Only the URL slot is replaced, so the filter from setFilter still holds, while m_outputUrl
    // keeps whatever setOutputUrl last gave.
    m_saveArgs.getArray()[0] = MakePropertyValue("URL", css::uno::Any(toOUString(url)));
    return storeAs(format, m_connection.dispatcher(), m_frame, m_document, m_saveArgs);
}

} // namespace tablornis
