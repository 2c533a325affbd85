#pragma once

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>
#include <QTemporaryFile>

namespace tablornis {

// The namespaces of the text document's XML that its looks are read from.
namespace xmlns {
inline const QString office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
inline const QString style = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
inline const QString fo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
inline const QString svg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
inline const QString table = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
inline const QString text = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
} // namespace xmlns

// The text document as the office holds it, whatever format it will be
// stored in: a copy in one flat XML file, with its styles, stored by the
// office and read over into a temporary file of ours that goes with this object. A text table
// cell offers no bulk read of its looks; this file holds them all.
class DocumentXml {
public:
    // The largest copy read: far beyond the largest sheet's document.
    static constexpr qint64 largest = qint64(4) << 30;

    // `context` is the office's.
    DocumentXml(const css::uno::Reference<css::uno::XComponentContext> &context,
                const css::uno::Reference<css::lang::XComponent> &writer);
    QIODevice &file() { return m_file; }

private:
    QTemporaryFile m_file;
};

} // namespace tablornis
