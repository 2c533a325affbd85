#include "paste/html_cells.h"

#include "office/office_ref.h"
#include "office/uno_runtime.h"

#include <com/sun/star/util/XReplaceable.hpp>


namespace tablornis {

using css::uno::Reference;

namespace {

const QByteArray noteStart = QByteArrayLiteral("<a class=\"comment-indicator\"></a>");
const QByteArray noteEnd = QByteArrayLiteral("</comment>");
const QByteArray lineBreak = QByteArrayLiteral("<br>");

QByteArray utf8(char16_t mark)
{
    return QString(QChar(mark)).toUtf8();
}

} // namespace

qsizetype tagEnd(const QByteArray &html, qsizetype from)
{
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

namespace {

// A cell's opening tag without the value and number format the import would show instead of its text.
QByteArray withoutValue(QByteArray tag)
{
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
    for (qsizetype start; (start = body.indexOf(noteStart)) >= 0;) {
        const qsizetype end = body.indexOf(noteEnd, start);
        if (end < 0)
            break;
        qsizetype indentEnd = start + noteStart.size();
        while (indentEnd < body.size() && (body[indentEnd] == '\n' || body[indentEnd] == '\r' || body[indentEnd] == '\t'))
            ++indentEnd;
        const QByteArray indent = body.mid(start + noteStart.size(), indentEnd - start - noteStart.size());
        qsizetype cut = end + noteEnd.size();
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

// Whether nothing but tags follows `from`.
bool onlyTags(const QByteArray &body, qsizetype from)
{
    for (qsizetype at = from; at < body.size(); ++at) {
        if (body[at] != '<')
            return false;
        at = tagEnd(body, at);
        if (at < 0)
            return false;
    }
    return true;
}

// With `end`, what marks a closing line break after the body's last one.
QByteArray markedBody(const QByteArray &body, const QByteArray &space, const QByteArray &tab, const QByteArray &end)
{
    QByteArray result;
    result.reserve(body.size());
    for (qsizetype at = 0; at < body.size();) {
        if (body[at] == '<') {
            const qsizetype close = tagEnd(body, at);
            if (close < 0) {
                result += body.mid(at);
                break;
            }
            result += body.mid(at, close + 1 - at);
            if (!end.isEmpty() && body.mid(at, close + 1 - at) == lineBreak && onlyTags(body, close + 1))
                result += end;
            at = close + 1;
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

// How many cells the HTML holds.
std::size_t cellCount(const QByteArray &html)
{
    std::size_t count = 0;
    for (qsizetype at = 0; (at = html.indexOf(htmlCellStart, at)) >= 0; at += htmlCellStart.size())
        count += at + htmlCellStart.size() < html.size() && (html[at + htmlCellStart.size()] == ' ' || html[at + htmlCellStart.size()] == '>');
    return count;
}

} // namespace

QByteArray htmlAsShown(const QByteArray &html, const std::vector<QString> &shownTexts)
{
    const QByteArray space = utf8(spaceMark);
    const QByteArray tab = utf8(tabMark);
    const QByteArray end = utf8(endMark);
    // A copy that holds the marks already keeps its white space as the import leaves it.
    const bool marking = !html.contains(space) && !html.contains(tab) && !html.contains(end);
    const bool byCell = !shownTexts.empty() && cellCount(html) == shownTexts.size();
    std::size_t cell = 0;
    QByteArray result;
    result.reserve(html.size() + html.size() / 8);
    qsizetype at = 0;
    for (qsizetype start; (start = html.indexOf(htmlCellStart, at)) >= 0;) {
        const qsizetype open = tagEnd(html, start);
        const qsizetype close = open < 0 ? -1 : html.indexOf(htmlCellEnd, open);
        if (close < 0)
            break;
        result += html.mid(at, start - at);
        result += withoutValue(html.mid(start, open + 1 - start));
        // A tab in a text of several lines comes as the character 1, which
        // the import takes as the start of what follows: a tag's '<' is lost.
        QByteArray body = withoutNotes(html.mid(open + 1, close - open - 1)).replace('\x01', '\t');
        // The office writes an empty cell as a line break alone: only a text
        // that ends with one keeps it.
        const bool closingBreak = byCell && shownTexts[cell].endsWith(QLatin1Char('\n'));
        ++cell;
        result += marking ? markedBody(body, space, tab, closingBreak ? end : QByteArray()) : body;
        result += htmlCellEnd;
        at = close + htmlCellEnd.size();
    }
    result += html.mid(at);
    return result;
}

void restoreMarkedSpace(const Reference<css::lang::XComponent> &writer)
{
    const auto replaceable = queried<css::util::XReplaceable>(writer, "no text document could be created.");
    for (const auto &[mark, space] : {std::pair{spaceMark, QStringLiteral(" ")}, std::pair{tabMark, QStringLiteral("\t")},
                                      std::pair{endMark, QString()}}) {
        const auto descriptor = replaceable->createReplaceDescriptor();
        descriptor->setSearchString(rtl::OUString(mark));
        descriptor->setReplaceString(toOUString(space));
        replaceable->replaceAll(queried<css::util::XSearchDescriptor>(descriptor, "the text cannot be searched."));
    }
}

} // namespace tablornis
