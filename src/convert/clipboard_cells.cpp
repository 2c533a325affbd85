/*
 * Rewrites the office's clipboard copy of a block of cells so that a paste gives the cells as the
 * sheet shows them. For HTML, htmlAsShown strips each cell's stored value, number format and note,
 * and replaces white space the import would collapse with spaceMark and tabMark;
 * restoreMarkedSpace later turns these back into spaces and tabs in a text document. For RTF,
 * rtfAsShown drops hidden rows and zero-width columns and empties cells covered by a merge.
 * rewriteClipboard reads the one flavour, applies the rewrite and puts a RewrittenCopy back;
 * forgetCopy empties the clipboard.
 */
#include "convert/clipboard_cells.h"

#include "convert/sheet_blocks.h"
#include "convert/shown_texts.h"
#include "office/office_ref.h"

#include <com/sun/star/datatransfer/UnsupportedFlavorException.hpp>
#include <com/sun/star/datatransfer/XTransferable.hpp>
#include <com/sun/star/datatransfer/clipboard/SystemClipboard.hpp>
#include <com/sun/star/util/XReplaceable.hpp>

#include <cppuhelper/implbase1.hxx>

#include <cctype>

namespace tablornis {

using css::uno::Reference;

namespace {

// The opening tag is matched without its '>', so cells with attributes are found; tagEnd then
// finds where the tag closes.
const QByteArray tableCell = QByteArrayLiteral("<td");
const QByteArray tableCellEnd = QByteArrayLiteral("</td>");
const QByteArray noteStart = QByteArrayLiteral("<a class=\"comment-indicator\"></a>");
const QByteArray noteEnd = QByteArrayLiteral("</comment>");

// The mark's UTF-8 bytes, the form in which it is searched for and inserted in the copied HTML.
QByteArray utf8(char16_t mark)
{
    return QString(QChar(mark)).toUtf8();
}

// The end of a tag that starts at `from`: its '>' outside quoted values.
qsizetype tagEnd(const QByteArray &html, qsizetype from)
{
    // Quote tracking keeps a '>' inside a value from ending the tag: in <td title="a>b"> the
    // result is the last '>'. An unclosed quote or tag gives -1.
    char quote = 0;
    for (qsizetype i = from; i < html.size(); ++i) {
        const char c = html[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return -1;
}

// A cell's opening tag without the value and number format the import would show instead of its text.
QByteArray withoutValue(QByteArray tag)
{
    // Each attribute is removed with its leading space and both quotes, and only its first
    // occurrence: <td align="right" sdval="2"> becomes <td align="right">. A value with no closing
    // quote is left as it is.
    for (const QByteArray &name : {QByteArrayLiteral(" sdval=\""), QByteArrayLiteral(" sdnum=\"")}) {
        const qsizetype start = tag.indexOf(name);
        if (start < 0)
            continue;
        const qsizetype end = tag.indexOf('"', start + name.size());
        if (end > start)
            tag.remove(start, end + 1 - start);
    }
    return tag;
}

// A cell's content without its note: the indicator, the note in its own
// element and the line break and indent the office writes around it.
QByteArray withoutNotes(QByteArray body)
{
    // Notes are removed one at a time from the front; an indicator with no </comment> after it
    // stops the loop and the rest stays.
    for (qsizetype start; (start = body.indexOf(noteStart)) >= 0;) {
        const qsizetype end = body.indexOf(noteEnd, start);
        if (end < 0)
            break;
        qsizetype indentEnd = start + noteStart.size();
        while (indentEnd < body.size() && (body[indentEnd] == '\n' || body[indentEnd] == '\r' || body[indentEnd] == '\t'))
            ++indentEnd;
        const QByteArray indent = body.mid(start + noteStart.size(), indentEnd - start - noteStart.size());
        qsizetype cut = end + noteEnd.size();
        // The run of line breaks and tabs after the indicator is also removed after the note's end
        // only when the same run follows there, so text around the note is not eaten.
        if (body.mid(cut, indent.size()) == indent)
            cut += indent.size();
        body.remove(start, cut - start);
    }
    return body;
}

// A text between tags with every white space the import would collapse or
// drop as a mark: all but single spaces between other characters.
QByteArray marked(const QByteArray &text, const QByteArray &space, const QByteArray &tab)
{
    // Out of range counts as blank, so a leading or trailing space is marked. "a  b" turns both
    // spaces into marks, while " a b" marks the first space and keeps the middle one. Line breaks
    // pass unchanged.
    const auto blank = [&](qsizetype i) { return i < 0 || i >= text.size() || text[i] == ' ' || text[i] == '\t'; };
    QByteArray result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t')
            result += tab;
        else if (c == ' ' && (blank(i - 1) || blank(i + 1)))
            result += space;
        else
            result += c;
    }
    return result;
}

QByteArray markedBody(const QByteArray &body, const QByteArray &space, const QByteArray &tab)
{
    QByteArray result;
    result.reserve(body.size());
    for (qsizetype at = 0; at < body.size();) {
        if (body[at] == '<') {
            // Tags, with their attributes, are copied as they are; only text between them is
            // marked. A tag that never closes ends the scan, and the rest is copied unmarked.
            const qsizetype end = tagEnd(body, at);
            if (end < 0) {
                result += body.mid(at);
                break;
            }
            result += body.mid(at, end + 1 - at);
            at = end + 1;
            continue;
        }
        qsizetype next = body.indexOf('<', at);
        if (next < 0)
            next = body.size();
        result += marked(body.mid(at, next - at), space, tab);
        at = next;
    }
    return result;
}

// Offers one flavour of the rewritten copy until the next copy replaces it.
class RewrittenCopy : public cppu::WeakImplHelper1<css::datatransfer::XTransferable> {
public:
    // The bytes are copied into the sequence, so the object does not depend on the QByteArray's
    // lifetime.
    RewrittenCopy(css::datatransfer::DataFlavor flavour, QByteArray data)
        : m_flavour(std::move(flavour))
        , m_data(reinterpret_cast<const sal_Int8 *>(data.constData()), static_cast<sal_Int32>(data.size()))
    {
    }

    css::uno::Any SAL_CALL getTransferData(const css::datatransfer::DataFlavor &flavour) override
    {
        // Any other flavour is refused with the exception that XTransferable defines for it.
        if (!isDataFlavorSupported(flavour))
            throw css::datatransfer::UnsupportedFlavorException();
        return css::uno::Any(m_data);
    }
    css::uno::Sequence<css::datatransfer::DataFlavor> SAL_CALL getTransferDataFlavors() override
    {
        return css::uno::Sequence<css::datatransfer::DataFlavor>(&m_flavour, 1);
    }
    sal_Bool SAL_CALL isDataFlavorSupported(const css::datatransfer::DataFlavor &flavour) override
    {
        // A request matches when its MIME type begins with the offered one, so the offered type
        // with parameters appended is also served.
        return flavour.MimeType.startsWith(m_flavour.MimeType);
    }

private:
    const css::datatransfer::DataFlavor m_flavour;
    const css::uno::Sequence<sal_Int8> m_data;
};

// A control word of RTF: `\word` with an optional number, and the space that may end it.
struct ControlWord {
    qsizetype start = 0;
    qsizetype end = 0;
    QByteArray word;
    qint64 number = 0;
    bool hasNumber = false;
};

// Lists every control word of the RTF in order, with byte offsets. Control symbols and hex escapes
// are stepped over so their bytes are never read as the start of a word.
std::vector<ControlWord> controlWords(const QByteArray &rtf)
{
    std::vector<ControlWord> words;
    const auto letter = [&](qsizetype i) { return i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i])); };
    const auto digit = [&](qsizetype i) { return i < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i])); };
    for (qsizetype i = 0; i < rtf.size();) {
        if (rtf[i] != '\\') {
            ++i;
            continue;
        }
        if (!letter(i + 1)) {
            // Stepping two bytes over an escaped backslash keeps its second backslash from
            // starting a word.
            i += rtf.mid(i + 1, 1) == "'" ? 4 : 2; // a symbol, or a character by its code
            continue;
        }
        ControlWord word;
        word.start = i;
        qsizetype at = i + 1;
        while (letter(at))
            ++at;
        word.word = rtf.mid(i + 1, at - i - 1);
        const qsizetype numberStart = at;
        // A minus counts only when a digit follows it, so a lone minus after a word stays text.
        if (at < rtf.size() && rtf[at] == '-' && digit(at + 1))
            ++at;
        while (digit(at))
            ++at;
        word.hasNumber = at > numberStart;
        word.number = word.hasNumber ? rtf.mid(numberStart, at - numberStart).toLongLong() : 0;
        // One space after a word is its delimiter and belongs to the word, so end lies past it:
        // "\cellx1440 " ends after the space.
        if (at < rtf.size() && rtf[at] == ' ')
            ++at;
        word.end = at;
        words.push_back(word);
        i = at;
    }
    return words;
}

// One row of the office's RTF table, `\trowd` to `\row`: the row's own words,
// each cell's definition (ending with `\cellx`, its right edge), the
// paragraph start, and each cell's content (ending with `\cell`).
struct RtfRow {
    bool hidden = false;
    qsizetype definitionsStart = 0; // the first cell's definition
    std::vector<std::pair<qsizetype, qsizetype>> definitions;
    std::vector<qint64> edges;
    qsizetype contentStart = 0; // the first cell's content
    std::vector<std::pair<qsizetype, qsizetype>> contents; // each without its `\cell`
    std::vector<std::pair<qsizetype, qsizetype>> cellEnds;  // each `\cell`
};

// The row from the words `first` (`\trowd`) to `last` (`\row`); false when it
// is not laid out as the office writes its rows.
bool readRow(const QByteArray &rtf, const std::vector<ControlWord> &words, std::size_t first, std::size_t last, RtfRow &row)
{
    // Three passes over the row's words: definitions up to \pard, then \intbl, then the cells'
    // contents, each closed by \cell.
    row.definitionsStart = -1;
    qsizetype definitionFrom = -1;
    std::size_t at = first + 1;
    for (; at < last && words[at].word != "pard"; ++at) {
        const ControlWord &word = words[at];
        // The code reads \trrh with the number 0 as a hidden row.
        if (word.word == "trrh" && word.hasNumber && word.number == 0)
            row.hidden = true;
        // A cell's definition starts at its first word beginning with cl, or at \cellx when it has
        // none. It runs to the end of \cellx, whose number is the cell's right edge.
        if (word.word.startsWith("cl") && definitionFrom < 0)
            definitionFrom = word.start;
        if (word.word == "cellx") {
            if (definitionFrom < 0)
                definitionFrom = word.start;
            if (row.definitionsStart < 0)
                row.definitionsStart = definitionFrom;
            row.definitions.emplace_back(definitionFrom, word.end);
            row.edges.push_back(word.number);
            definitionFrom = -1;
        }
    }
    // A row with no \pard or no cell definition is not in the layout this code reads.
    if (at == last || row.definitions.empty())
        return false;
    for (; at < last && words[at].word != "intbl"; ++at) {
    }
    if (at == last)
        return false;
    qsizetype from = words[at].end;
    // Line breaks after \intbl are left out of the first content, so they stay in the row text
    // copied before it.
    while (from < rtf.size() && (rtf[from] == '\n' || rtf[from] == '\r'))
        ++from;
    row.contentStart = from;
    for (++at; at < last; ++at)
        if (words[at].word == "cell") {
            row.contents.emplace_back(from, words[at].start);
            row.cellEnds.emplace_back(words[at].start, words[at].end);
            from = words[at].end;
        }
    // Every definition needs exactly one content, or rtfAsShown leaves the row as it was.
    return row.contents.size() == row.definitions.size();
}

// part is a half-open range of byte offsets.
QByteArray slice(const QByteArray &text, const std::pair<qsizetype, qsizetype> &part)
{
    return text.mid(part.first, part.second - part.first);
}

// Reads the office's clipboard in the flavour of `format` and puts `rewrite`
// of it back in its place, in that flavour alone.
void rewriteClipboard(const Reference<css::uno::XComponentContext> &context, int format,
                      const std::function<QByteArray(const QByteArray &)> &rewrite)
{
    const auto clipboard = css::datatransfer::clipboard::SystemClipboard::create(context);
    // getContents must give a copy; a missing one throws with the given reason.
    const auto copy = required(clipboard->getContents(), "nothing was copied.");
    const rtl::OUString mime = format == htmlFormat ? rtl::OUString("text/html") : rtl::OUString("text/rtf");
    for (const auto &flavour : copy->getTransferDataFlavors()) {
        // Only the first flavour whose type is the MIME type, exactly or followed by parameters
        // after ';', is read.
        if (flavour.MimeType != mime && !flavour.MimeType.startsWith(mime + ";"))
            continue;
        css::uno::Sequence<sal_Int8> data;
        // Data that is not a byte sequence ends the search, so the call throws below as if no
        // flavour matched.
        if (!(copy->getTransferData(flavour) >>= data))
            break;
        const QByteArray rewritten =
            rewrite(QByteArray::fromRawData(reinterpret_cast<const char *>(data.getConstArray()), data.getLength()));
        // The new clipboard contents offer only this one flavour, so a paste cannot fall back to
        // another flavour of the untouched copy.
        clipboard->setContents(new RewrittenCopy(flavour, rewritten), {});
        return;
    }
    throw Failure(QStringLiteral("the copied cells are not in the form the paste needs."));
}

} // namespace

// copied marks how much of rtf has gone to result; text outside readable rows is copied in the
// chunks between them. shownRow counts the rows that stay in the paste and is what covered
// receives, while column is the cell's place in the row as copied.
QByteArray rtfAsShown(const QByteArray &rtf, const std::function<bool(std::size_t row, std::size_t column)> &covered)
{
    const std::vector<ControlWord> words = controlWords(rtf);
    QByteArray result;
    result.reserve(rtf.size());
    qsizetype copied = 0;
    std::size_t shownRow = 0;
    for (std::size_t first = 0; first < words.size(); ++first) {
        if (words[first].word != "trowd")
            continue;
        std::size_t last = first;
        while (last < words.size() && words[last].word != "row")
            ++last;
        // A \trowd with no \row after it ends the scan, and the rest is copied unchanged at the
        // end.
        if (last == words.size())
            break;
        RtfRow row;
        // A row not in the expected layout is kept whole, since copied is not moved, and it still
        // counts as shown.
        if (!readRow(rtf, words, first, last, row)) {
            ++shownRow;
            first = last;
            continue;
        }
        const qsizetype rowStart = words[first].start;
        result += rtf.mid(copied, rowStart - copied);
        copied = words[last].start;
        first = last;
        // A hidden row is dropped with its \row and the line breaks after it. shownRow does not
        // move, so later rows keep their place among those shown.
        if (row.hidden) {
            copied = words[last].end;
            while (copied < rtf.size() && (rtf[copied] == '\n' || rtf[copied] == '\r'))
                ++copied;
            continue;
        }
        const auto shownColumn = [&](std::size_t column) {
            // A column shows when its right edge lies past the previous one: edges 1000, 1000,
            // 2500 drop column 1. The first column shows with any edge above 0.
            return row.edges[column] > (column == 0 ? 0 : row.edges[column - 1]);
        };
        // The row is rebuilt from the original in order: its own words, the shown definitions, the
        // text from the last definition to the first content, then the shown cells.
        result += rtf.mid(rowStart, row.definitionsStart - rowStart);
        for (std::size_t column = 0; column < row.definitions.size(); ++column)
            if (shownColumn(column))
                result += slice(rtf, row.definitions[column]);
        result += rtf.mid(row.definitions.back().second, row.contentStart - row.definitions.back().second);
        for (std::size_t column = 0; column < row.contents.size(); ++column)
            if (shownColumn(column)) {
                // A covered cell keeps its \cell but not its content, so the row keeps one cell
                // for each definition it keeps.
                if (!covered(shownRow, column))
                    result += slice(rtf, row.contents[column]);
                result += slice(rtf, row.cellEnds[column]);
            }
        // copied was set to the \row, so the \row itself goes out with the next chunk.
        result += rtf.mid(row.cellEnds.back().second, copied - row.cellEnds.back().second);
        ++shownRow;
    }
    result += rtf.mid(copied);
    return result;
}

QByteArray htmlAsShown(const QByteArray &html)
{
    const QByteArray space = utf8(spaceMark);
    const QByteArray tab = utf8(tabMark);
    // A copy that holds the marks already keeps its white space as the import leaves it.
    const bool marking = !html.contains(space) && !html.contains(tab);
    QByteArray result;
    result.reserve(html.size() + html.size() / 8);
    qsizetype at = 0;
    // Only table cells are rewritten; text between them passes unchanged. A cell whose tag or
    // </td> is not found stops the loop, and the rest is copied as it is.
    for (qsizetype start; (start = html.indexOf(tableCell, at)) >= 0;) {
        const qsizetype open = tagEnd(html, start);
        const qsizetype close = open < 0 ? -1 : html.indexOf(tableCellEnd, open);
        if (close < 0)
            break;
        result += html.mid(at, start - at);
        result += withoutValue(html.mid(start, open + 1 - start));
        const QByteArray body = withoutNotes(html.mid(open + 1, close - open - 1));
        result += marking ? markedBody(body, space, tab) : body;
        result += tableCellEnd;
        at = close + tableCellEnd.size();
    }
    result += html.mid(at);
    return result;
}

void copyAsShown(const Reference<css::uno::XComponentContext> &context, int format,
                 const Reference<css::sheet::XSpreadsheet> &sheet, const SheetBlock &block)
{
    // HTML is always rewritten, since its values, notes and white space need changing whatever the
    // block holds.
    if (format == htmlFormat) {
        rewriteClipboard(context, format, htmlAsShown);
        return;
    }
    const ShownBlock shown = shownBlock({}, sheet, block, false);
    // When every row and column of the block shows and nothing is merged, the RTF copy already
    // matches the sheet and is left untouched: a block of rows 0 to 9 needs ten shown rows for
    // this.
    const bool whole = shown.merged.empty()
        && shown.rows.size() == static_cast<std::size_t>(block.lastRow - block.firstRow + 1)
        && shown.columns.size() == static_cast<std::size_t>(block.lastColumn - block.firstColumn + 1);
    if (whole)
        return;
    rewriteClipboard(context, format, [&](const QByteArray &rtf) {
        return rtfAsShown(rtf, [&](std::size_t row, std::size_t column) {
            // A row index past the shown rows counts as not covered; the column is offset from the
            // block's first column.
            return row < shown.rows.size() && shown.covered(shown.rows[row], block.firstColumn + static_cast<qint32>(column));
        });
    });
}

void forgetCopy(const Reference<css::uno::XComponentContext> &context)
{
    // Empty contents drop the copy, the rewritten one included.
    css::datatransfer::clipboard::SystemClipboard::create(context)->setContents({}, {});
}

void restoreMarkedSpace(const Reference<css::lang::XComponent> &writer)
{
    const auto replaceable = queried<css::util::XReplaceable>(writer, "no text document could be created.");
    // Each mark is replaced everywhere in the document by its space or tab, with a fresh
    // descriptor for each pair.
    for (const auto &[mark, space] : {std::pair{spaceMark, u' '}, std::pair{tabMark, u'\t'}}) {
        const auto descriptor = replaceable->createReplaceDescriptor();
        descriptor->setSearchString(rtl::OUString(mark));
        descriptor->setReplaceString(rtl::OUString(space));
        replaceable->replaceAll(queried<css::util::XSearchDescriptor>(descriptor, "the text cannot be searched."));
    }
}

} // namespace tablornis
