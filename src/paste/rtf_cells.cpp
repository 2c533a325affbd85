#include "paste/rtf_cells.h"

#include <cctype>
#include <vector>

namespace tablornis {

namespace {

// A control word of RTF: `\word` with an optional number, and the space that may end it.
struct ControlWord {
    qsizetype start = 0;
    qsizetype end = 0;
    QByteArray word;
    qint64 number = 0;
    bool hasNumber = false;
};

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
        if (at < rtf.size() && rtf[at] == '-' && digit(at + 1))
            ++at;
        while (digit(at))
            ++at;
        word.hasNumber = at > numberStart;
        word.number = word.hasNumber ? rtf.mid(numberStart, at - numberStart).toLongLong() : 0;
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
    row.definitionsStart = -1;
    qsizetype definitionFrom = -1;
    std::size_t at = first + 1;
    for (; at < last && words[at].word != "pard"; ++at) {
        const ControlWord &word = words[at];
        if (word.word == "trrh" && word.hasNumber && word.number == 0)
            row.hidden = true;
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
    if (at == last || row.definitions.empty())
        return false;
    for (; at < last && words[at].word != "intbl"; ++at) {
    }
    if (at == last)
        return false;
    qsizetype from = words[at].end;
    while (from < rtf.size() && (rtf[from] == '\n' || rtf[from] == '\r'))
        ++from;
    row.contentStart = from;
    for (++at; at < last; ++at)
        if (words[at].word == "cell") {
            row.contents.emplace_back(from, words[at].start);
            row.cellEnds.emplace_back(words[at].start, words[at].end);
            from = words[at].end;
        }
    return row.contents.size() == row.definitions.size();
}

// Whether the RTF holds the control word `\\word`.
bool hasWord(const QByteArray &rtf, const char *word)
{
    const QByteArray wanted = QByteArray("\\") + word;
    for (qsizetype at = rtf.indexOf(wanted); at >= 0; at = rtf.indexOf(wanted, at + 1)) {
        const qsizetype end = at + wanted.size();
        if (end == rtf.size() || !std::isalpha(static_cast<unsigned char>(rtf[end])))
            return true;
    }
    return false;
}

QByteArray slice(const QByteArray &text, const std::pair<qsizetype, qsizetype> &part)
{
    return text.mid(part.first, part.second - part.first);
}

} // namespace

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
        if (last == words.size())
            break;
        RtfRow row;
        if (!readRow(rtf, words, first, last, row)) {
            ++shownRow;
            first = last;
            continue;
        }
        const qsizetype rowStart = words[first].start;
        result += rtf.mid(copied, rowStart - copied);
        copied = words[last].start;
        first = last;
        if (row.hidden) {
            copied = words[last].end;
            while (copied < rtf.size() && (rtf[copied] == '\n' || rtf[copied] == '\r'))
                ++copied;
            continue;
        }
        const auto shownColumn = [&](std::size_t column) {
            return row.edges[column] > (column == 0 ? 0 : row.edges[column - 1]);
        };
        result += rtf.mid(rowStart, row.definitionsStart - rowStart);
        // A merged area whose first column is hidden starts at its next shown
        // one: left continuing nothing, the import joins it with the cells before.
        bool startHidden = false;
        std::vector<QByteArray> shown;
        for (std::size_t column = 0; column < row.definitions.size(); ++column) {
            QByteArray definition = slice(rtf, row.definitions[column]);
            const bool continues = hasWord(definition, "clmrg");
            if (!shownColumn(column)) {
                startHidden = hasWord(definition, "clmgf") || (startHidden && continues);
                continue;
            }
            if (startHidden && continues)
                definition.replace("\\clmrg", "\\clmgf");
            startHidden = false;
            shown.push_back(definition);
        }
        // The office writes an area merged down and across as merged across
        // in its first row only: below, the area's first cell starts no merge
        // while the next continue one, which the import joins with the cell
        // before the area; and an area merged down one column as a merge
        // across that starts and has nothing after it. Together they made the
        // import join the texts of the rows around them into one cell. Each
        // such row below is an area merged across (an area in the row's first
        // column has no cell before it, and a row it covers wholly stays as
        // the import makes it), and a merge across one cell is none.
        for (std::size_t column = 2; column < shown.size(); ++column)
            if (hasWord(shown[column], "clmrg") && !hasWord(shown[column - 1], "clmgf") && !hasWord(shown[column - 1], "clmrg"))
                shown[column - 1].prepend("\\clmgf");
        for (std::size_t column = 0; column < shown.size(); ++column)
            if (hasWord(shown[column], "clmgf") && (column + 1 == shown.size() || !hasWord(shown[column + 1], "clmrg")))
                shown[column].replace("\\clmgf", "");
        for (const QByteArray &definition : shown)
            result += definition;
        result += rtf.mid(row.definitions.back().second, row.contentStart - row.definitions.back().second);
        for (std::size_t column = 0; column < row.contents.size(); ++column)
            if (shownColumn(column)) {
                if (!covered(shownRow, column))
                    result += slice(rtf, row.contents[column]);
                result += slice(rtf, row.cellEnds[column]);
            }
        result += rtf.mid(row.cellEnds.back().second, copied - row.cellEnds.back().second);
        ++shownRow;
    }
    result += rtf.mid(copied);
    return result;
}

} // namespace tablornis
