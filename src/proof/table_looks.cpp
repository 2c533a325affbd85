/*
 * Reads a text document's flat XML in one forward pass. The constructor loads the font faces and
 * styles into m_styles and stops where the body begins. After that, nextTable and nextRow walk the
 * body: nextTable finds each table and its column widths, and nextRow gives that table's rows one
 * at a time. Each cell's text is gathered as chunks, and each chunk carries the resolved style of
 * its paragraph or span. Chunks that sit side by side with equal properties and alignment are then
 * joined into parts. Any XML fault ends in a Failure raised by check.
 */
#include "proof/table_looks.h"

#include "proof/document_xml.h"
#include "platform/failure.h"

#include <algorithm>

namespace tablornis {

namespace {

// Nesting bound for readBlocks and readText: an element deeper than this is skipped whole, so
// deeply nested input cannot deepen the recursion further.
constexpr int deepest = 64;       // elements within a cell
// Caps each column or cell repeat count and each run of spaces. The column list as a whole is
// capped at 16 times this, which is 16384 widths.
constexpr qint64 mostRepeats = 1024; // of a column, a cell or a space

// Both the local name and the namespace must match, so an element with the same name in another
// namespace is not taken.
bool is(const QXmlStreamReader &xml, const QString &uri, const char *name)
{
    return xml.name() == QLatin1String(name) && xml.namespaceUri() == uri;
}

QString attribute(const QXmlStreamReader &xml, const QString &uri, const char *name)
{
    return xml.attributes().value(uri, QLatin1String(name)).toString();
}

// An absent attribute counts as 1. Otherwise the count is clamped to 1..1024: "5000" gives 1024,
// and "0", "-3" or a non-number (toLongLong gives 0) give 1.
qint64 repeats(const QXmlStreamReader &xml, const char *name)
{
    const QString count = attribute(xml, xmlns::table, name);
    return count.isEmpty() ? 1 : std::clamp<qint64>(count.toLongLong(), 1, mostRepeats);
}

} // namespace

// Only office elements are looked at. The document element is entered rather than skipped, because
// it wraps all the rest. The constructor returns with the reader at the body's start tag, which is
// where nextTable begins.
DocumentTables::DocumentTables(QIODevice &xml) : m_xml(&xml)
{
    while (!m_xml.atEnd()) {
        m_xml.readNext();
        // A document type is refused as soon as its token is read, before any entity in it could
        // take effect.
        if (m_xml.tokenType() == QXmlStreamReader::DTD)
            throw Failure(QStringLiteral("the text document's copy declares a document type."));
        if (!m_xml.isStartElement() || m_xml.namespaceUri() != xmlns::office)
            continue;
        const auto name = m_xml.name();
        if (name == QLatin1String("body"))
            return;
        if (name == QLatin1String("font-face-decls") || name == QLatin1String("styles") || name == QLatin1String("automatic-styles"))
            m_styles.read(m_xml);
        else if (name != QLatin1String("document"))
            m_xml.skipCurrentElement();
    }
    // Reached only when no body was found. If the reader did not fail, the object is left with
    // nothing to read.
    check();
}

// QXmlStreamReader reports atEnd also after an error, so every loop that stops at atEnd must call
// this to tell a failure apart from a plain end.
void DocumentTables::check()
{
    if (m_xml.hasError())
        throw Failure(QStringLiteral("the text document's copy cannot be read (%1).").arg(m_xml.errorString()));
}

bool DocumentTables::nextTable()
{
    // Any rows of the current table not yet read are read and dropped first, so a caller may leave
    // a table early. The last of these calls clears m_inTable.
    std::vector<DocumentCell> rest;
    while (m_inTable && nextRow(rest)) {
    }
    while (!m_xml.atEnd()) {
        m_xml.readNext();
        // Tables inside cells never get here, because readBlocks skips them while their row is
        // read.
        if (m_xml.isStartElement() && is(m_xml, xmlns::table, "table")) {
            // Its columns stand before its first row.
            m_columns.clear();
            // m_atRow records that the first row's start tag has already been consumed, so nextRow
            // must read it without advancing.
            m_inTable = m_atRow = toNextRow();
            return true;
        }
    }
    check();
    return false;
}

// Returns true with the reader on a row's start tag, or false at the current table's end tag.
// Because tables inside cells are skipped whole, the first table end tag met here is this table's
// own.
bool DocumentTables::toNextRow()
{
    // Columns and rows may stand in groups: their elements are looked into.
    static const char *const groups[] = {"table-columns", "table-header-columns", "table-column-group",
                                         "table-rows",    "table-header-rows",    "table-row-group"};
    while (!m_xml.atEnd()) {
        m_xml.readNext();
        if (m_xml.isEndElement() && is(m_xml, xmlns::table, "table"))
            return false;
        if (!m_xml.isStartElement())
            continue;
        if (is(m_xml, xmlns::table, "table-row"))
            return true;
        if (is(m_xml, xmlns::table, "table-column")) {
            // A column without a resolved width counts as 0. Repeated columns each get the same
            // width.
            const double width = m_styles.column(attribute(m_xml, xmlns::table, "style-name")).columnWidth.value_or(0);
            for (qint64 i = repeats(m_xml, "number-columns-repeated"); i > 0 && m_columns.size() < std::size_t(mostRepeats) * 16; --i)
                m_columns.push_back(width);
        }
        // Group elements are entered so that their columns and rows are seen. Everything else,
        // including a table-column after its attributes were read, is skipped with its content.
        if (m_xml.namespaceUri() != xmlns::table
            || std::none_of(std::begin(groups), std::end(groups), [&](const char *group) { return m_xml.name() == QLatin1String(group); }))
            m_xml.skipCurrentElement();
    }
    check();
    return false;
}

bool DocumentTables::nextRow(std::vector<DocumentCell> &cells)
{
    // Once a table's end has been seen, nextRow keeps returning false until nextTable finds
    // another table.
    if (!m_inTable)
        return false;
    if (!m_atRow && !toNextRow()) {
        m_inTable = false;
        return false;
    }
    m_atRow = false;
    readRow(cells);
    check();
    return true;
}

// The reader stands on a table-row start tag. readNextStartElement walks that row's children and
// stops at its end tag.
void DocumentTables::readRow(std::vector<DocumentCell> &cells)
{
    cells.clear();
    while (m_xml.readNextStartElement()) {
        if (!is(m_xml, xmlns::table, "table-cell")) {
            m_xml.skipCurrentElement(); // a covered cell is no cell of the row
            continue;
        }
        const qint64 count = repeats(m_xml, "number-columns-repeated");
        // Only the cell's ground, borders and vertical alignment come from its own style. The
        // character looks come from the paragraphs and spans.
        DocumentCell cell{cellLook(m_styles.cell(attribute(m_xml, xmlns::table, "style-name"))), {}};
        std::vector<Chunk> chunks;
        readBlocks(chunks, 0);
        // Neighbouring chunks of one look are one part.
        const Chunk *last = nullptr;
        for (const Chunk &chunk : chunks) {
            if (last && last->properties == chunk.properties && last->horizontal == chunk.horizontal)
                cell.parts.back().text += chunk.text;
            else
                cell.parts.push_back({chunk.text, characterLook(chunk.properties), chunk.horizontal});
            last = &chunk;
        }
        // A repeated cell is added as that many copies of the same cell.
        for (qint64 i = 0; i < count; ++i)
            cells.push_back(cell);
    }
}

// Walks the children of a cell, or of a list or section inside one, until the parent's end tag.
void DocumentTables::readBlocks(std::vector<Chunk> &chunks, int depth)
{
    // A flag marks that a paragraph has been seen. This keeps an empty first paragraph counted, so
    // "<p/><p>x</p>" still gives "\n" then "x". Because chunks was empty there, the "\n" takes the
    // second paragraph's look.
    bool paragraphs = false;
    while (m_xml.readNextStartElement()) {
        if (depth > deepest || is(m_xml, xmlns::table, "table")) {
            m_xml.skipCurrentElement(); // a table within the cell is not the cell's text
        } else if (is(m_xml, xmlns::text, "p") || is(m_xml, xmlns::text, "h")) {
            const StyleProperties &properties = m_styles.paragraph(attribute(m_xml, xmlns::text, "style-name"));
            const qint32 horizontal = properties.horizontal.value_or(0);
            // A paragraph's end is a character of the text before it.
            if (paragraphs || !chunks.empty())
                chunks.push_back(chunks.empty() ? Chunk{QStringLiteral("\n"), properties, horizontal}
                                                : Chunk{QStringLiteral("\n"), chunks.back().properties, chunks.back().horizontal});
            paragraphs = true;
            readText(properties, horizontal, chunks, depth + 1);
        } else {
            // Any other element is descended into one level deeper, so the paragraphs inside it
            // are read in document order.
            readBlocks(chunks, depth + 1); // a list or a section: its paragraphs
        }
    }
}

// Reads a paragraph's or a span's mixed content up to its end tag. Each child element is either
// skipped whole or read by a recursive call that consumes its own end tag, so the first end tag
// met here is this element's own.
void DocumentTables::readText(const StyleProperties &properties, qint32 horizontal, std::vector<Chunk> &chunks, int depth)
{
    // Empty text adds no chunk, so chunks never holds an empty string.
    const auto add = [&](const QString &text) {
        if (!text.isEmpty())
            chunks.push_back({text, properties, horizontal});
    };
    while (!m_xml.atEnd()) {
        m_xml.readNext();
        if (m_xml.isEndElement())
            return;
        if (m_xml.isCharacters()) {
            add(m_xml.text().toString());
            continue;
        }
        if (!m_xml.isStartElement())
            continue;
        // Elements outside the text namespace are skipped with their content.
        if (depth > deepest || m_xml.namespaceUri() != xmlns::text) {
            m_xml.skipCurrentElement(); // a frame, a drawing, a note: not the cell's text
        } else if (m_xml.name() == QLatin1String("span") || m_xml.name() == QLatin1String("a")) {
            // A span's style, or a link's character style, over the text around it.
            readText(over(properties, m_styles.text(attribute(m_xml, xmlns::text, "style-name"))), horizontal, chunks, depth + 1);
        } else if (m_xml.name() == QLatin1String("s")) {
            // An absent count is one space. Otherwise the count is clamped to 1..1024, as with
            // repeats.
            const QString count = attribute(m_xml, xmlns::text, "c");
            add(QString(count.isEmpty() ? 1 : std::clamp<qint64>(count.toLongLong(), 1, mostRepeats), QLatin1Char(' ')));
            m_xml.skipCurrentElement();
        } else if (m_xml.name() == QLatin1String("tab") || m_xml.name() == QLatin1String("line-break")) {
            add(m_xml.name() == QLatin1String("tab") ? QStringLiteral("\t") : QStringLiteral("\n"));
            m_xml.skipCurrentElement();
        } else if (m_xml.name() == QLatin1String("note") || m_xml.name().startsWith(QLatin1String("bookmark"))
                   || m_xml.name().startsWith(QLatin1String("reference")) || m_xml.name() == QLatin1String("soft-page-break")) {
            // Notes and page breaks are skipped with their content, and so is any element whose
            // name begins with "bookmark" or "reference", together with whatever text it holds.
            m_xml.skipCurrentElement();
        } else {
            // Any other text element, a field for instance, gives its text in the look around it.
            readText(properties, horizontal, chunks, depth + 1); // a field: its text
        }
    }
}

} // namespace tablornis
