/*
 * Has the office store the writer document as flat OpenDocument XML into a temporary stream of its
 * own. The copy is then moved in pieces of up to 1 MiB into our QTemporaryFile, which is rewound
 * for reading. Throws Failure when our file cannot be made, when the copy is larger than
 * `largest`, or when a write or the rewind fails.
 */
#include "proof/document_xml.h"

#include "office/office_ref.h"
#include "office/property_values.h"

#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/io/TempFile.hpp>

namespace tablornis {

DocumentXml::DocumentXml(const css::uno::Reference<css::uno::XComponentContext> &context,
                         const css::uno::Reference<css::lang::XComponent> &writer)
{
    if (!m_file.open())
        throw Failure(QStringLiteral("no file could be made to read the text document back."));
    // A temporary file of the office's own, since it sees no folder of ours,
    // read over to ours in pieces.
    const auto stored = css::io::TempFile::create(context);
    const css::beans::PropertyValue properties[] = {
        MakePropertyValue("FilterName", css::uno::Any(rtl::OUString("OpenDocument Text Flat XML"))),
        MakePropertyValue("OutputStream", css::uno::Any(stored->getOutputStream()))};
    // The "private:stream" URL with OutputStream has the office write to the stream rather than to
    // a file.
    queried<css::frame::XStorable>(writer, "there is no text document.")->storeToURL("private:stream", {properties, 2});
    // Checked before copying, so a copy over 4 GiB is never read over.
    if (stored->getLength() > largest)
        throw Failure(QStringLiteral("the text document is too large to be read back."));
    // Reading starts from the beginning of what the office wrote.
    stored->seek(0);
    constexpr sal_Int32 piece = 1 << 20;
    css::uno::Sequence<sal_Int8> bytes;
    for (sal_Int32 read; (read = stored->getInputStream()->readBytes(bytes, piece)) > 0;)
        if (m_file.write(reinterpret_cast<const char *>(bytes.getConstArray()), read) != read)
            throw Failure(QStringLiteral("the text document could not be read back."));
    if (!m_file.seek(0))
        throw Failure(QStringLiteral("the text document could not be read back."));
}

} // namespace tablornis
