#pragma once

#include "proof/cell_looks.h"

#include <QHash>
#include <QString>
#include <QXmlStreamReader>

#include <optional>
#include <unordered_map>

namespace tablornis {

// What a text document's style sets of a look, as its XML writes it; unset
// where the style takes its parent's.
struct StyleProperties {
    struct Font {
        std::optional<QString> name;
        std::optional<double> size;    // points
        std::optional<double> percent; // of the parent's size
        std::optional<double> weight;  // 100 normal, 150 bold
        std::optional<bool> italic;
        bool operator==(const Font &) const = default;
    };
    Font fonts[3]; // Western, Asian, complex
    std::optional<bool> underlined, struckOut;
    std::optional<qint32> colour;     // -1 automatic
    std::optional<qint32> background; // -1 none
    std::optional<Line> borders[4];   // top, bottom, left, right
    std::optional<qint32> vertical;   // VertOrient: 1 top, 2 middle, 3 bottom
    std::optional<qint32> horizontal; // ParagraphAdjust
    std::optional<double> columnWidth; // relative
    bool operator==(const StyleProperties &) const = default;
};

// `top` over `base`: what `top` sets, and the rest from `base`.
StyleProperties over(const StyleProperties &base, const StyleProperties &top);
// The characters' look that the properties give, unset ones as the office's defaults.
CellLook characterLook(const StyleProperties &properties);
// The cell's ground, borders and vertical alignment that the properties give.
CellLook cellLook(const StyleProperties &properties);

// The styles of a text document's flat XML: its fonts, its styles and its
// automatic styles, each resolved through its parents once asked for.
class XmlStyles {
public:
    // Reads the element the reader stands at the start of (office:font-face-decls,
    // office:styles or office:automatic-styles) to its end.
    void read(QXmlStreamReader &xml);

    // A paragraph style's properties over the document's defaults.
    const StyleProperties &paragraph(const QString &name);
    // A text (character) style's own properties with its parents', no defaults.
    const StyleProperties &text(const QString &name);
    // A table cell's or column's style's.
    const StyleProperties &cell(const QString &name);
    const StyleProperties &column(const QString &name);

private:
    struct Style {
        QString parent;
        StyleProperties own;
    };
    const StyleProperties &resolved(const QString &family, const QString &name);
    StyleProperties chain(const QString &family, const QString &name, int depth) const;
    void readStyle(QXmlStreamReader &xml, bool isDefault);
    void readProperties(QXmlStreamReader &xml, StyleProperties &properties) const;

    QHash<QString, QString> m_fonts;           // a font's name in the document: its family
    QHash<QString, Style> m_styles;            // by family and name
    QHash<QString, StyleProperties> m_defaults; // by family
    // By family and name; its values stay where they are as it grows.
    std::unordered_map<QString, StyleProperties> m_resolved;
};

} // namespace tablornis
