/*
 * Maps each DocumentFormat to a fixed row of traits, and derives the lookup by name and the file
 * extension from those rows.
 */
#include "transfer/document_format.h"

namespace tablornis {

namespace {

constexpr DocumentFormatTraits odt{"odt", "ODF Text Document (.odt)", "writer8", 100, false};
constexpr DocumentFormatTraits docx{"docx", "Word Document (.docx)", "MS Word 2007 XML", 63, false};
// Only the PDF row is marked exported, so only PDF is written as a copy of the document.
constexpr DocumentFormatTraits pdf{"pdf", "PDF (.pdf)", "writer_pdf_Export", 100, true};

} // namespace

const DocumentFormatTraits &traitsOf(DocumentFormat format)
{
    // Odt, and any value outside the three cases, falls through to the odt row.
    switch (format) {
    case DocumentFormat::Docx:
        return docx;
    case DocumentFormat::Pdf:
        return pdf;
    case DocumentFormat::Odt:
        break;
    }
    return odt;
}

std::optional<DocumentFormat> formatNamed(const QString &name)
{
    for (const DocumentFormat format : documentFormats)
        if (name == QLatin1String(traitsOf(format).name))
            return format;
    return std::nullopt;
}

QString extensionOf(DocumentFormat format)
{
    return QLatin1Char('.') + QLatin1String(traitsOf(format).name);
}

} // namespace tablornis
