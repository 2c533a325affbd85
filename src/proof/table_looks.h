#pragma once

#include "proof/cell_looks.h"
#include "proof/xml_styles.h"

#include <QIODevice>
#include <QXmlStreamReader>

#include <vector>

namespace tablornis {

// A part of a cell's text in one look of its characters.
struct TextPart {
    QString text; // a paragraph's end counts as a character ("\n") of the part before it
    CellLook characters; // the fonts, lines and colour of the part
    qint32 horizontal = 0; // of its paragraph: ParagraphAdjust
};

// What a cell of a text table shows of a look: its own ground, borders and
// vertical alignment, and its text part by part (none when it holds no text).
struct DocumentCell {
    CellLook cell;
    std::vector<TextPart> parts;
};

// The tables of a text document, read in bulk from its flat XML (see
// DocumentXml) in the document's order, one row at a time, each cell's look
// resolved through the document's styles. The XML is read as untrusted: no
// document type, repeats and nesting bounded; a fault in it is a Failure.
class DocumentTables {
public:
    explicit DocumentTables(QIODevice &xml);

    // Moves to the next table and reads its columns; false when the document holds no more.
    bool nextTable();
    // The table's columns' widths, in its own relative units.
    const std::vector<double> &columnWidths() const { return m_columns; }
    // The table's next row: its cells left to right, a merged cell once and
    // none for the cells it covers; false at the table's end.
    bool nextRow(std::vector<DocumentCell> &cells);

private:
    struct Chunk {
        QString text;
        StyleProperties properties;
        qint32 horizontal;
    };
    bool toNextRow();
    void readRow(std::vector<DocumentCell> &cells);
    void readBlocks(std::vector<Chunk> &chunks, int depth);
    void readText(const StyleProperties &properties, qint32 horizontal, std::vector<Chunk> &chunks, int depth);
    void check();

    QXmlStreamReader m_xml;
    XmlStyles m_styles;
    std::vector<double> m_columns;
    bool m_inTable = false;
    bool m_atRow = false; // at the start of a row not yet read
};

} // namespace tablornis
