#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace tablornis {

// What each sheet's document is stored as.
enum class DocumentFormat { Odt, Docx, Pdf };

inline constexpr std::array<DocumentFormat, 3> documentFormats{DocumentFormat::Odt, DocumentFormat::Docx,
                                                               DocumentFormat::Pdf};

struct DocumentFormatTraits {
    const char *name;   // the documents' extension, and the word the command line and the settings use
    const char *label;  // as the window offers it
    const char *filter; // the office's filter that writes it
    // The widest table the format holds: a wider sheet is cut into bands of
    // this many columns. Word tables take at most 63 columns; beyond some
    // hundred, columns are stored too narrow to be read again.
    qint32 columns;
    // The office writes the format only as a copy of the document (a PDF),
    // never as the document's own.
    bool exported;
};

const DocumentFormatTraits &traitsOf(DocumentFormat format);
// "odt", "docx" or "pdf", as the command line and the settings give it.
std::optional<DocumentFormat> formatNamed(const QString &name);
// ".odt", ".docx" or ".pdf".
QString extensionOf(DocumentFormat format);

} // namespace tablornis
