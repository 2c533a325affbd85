#include "proof/look_differences.h"

#include <algorithm>
#include <cmath>

namespace tablornis {

namespace {

constexpr qint32 lineWidthTolerance = 4; // 1/100 mm

QString colourName(qint32 colour)
{
    return colour < 0 ? QStringLiteral("automatic") : QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

QString onOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// The paragraph alignment (ParagraphAdjust) that a sheet's horizontal alignment shows.
bool showsHorizontal(qint32 sheet, qint32 paragraph)
{
    switch (sheet) {
    case 0: // standard: texts left, numbers right
        return paragraph == 0 || paragraph == 1;
    case 1:
        return paragraph == 0;
    case 2:
        return paragraph == 3;
    case 3:
        return paragraph == 1;
    default: // justified and repeated texts are laid out by the document in its own way
        return true;
    }
}

QString horizontalName(qint32 paragraph)
{
    static const char *const names[] = {"left", "right", "justified", "centred"};
    return QString::fromUtf8(paragraph >= 0 && paragraph < 4 ? names[paragraph] : "other");
}

QString verticalName(qint32 vertical)
{
    static const char *const names[] = {"top", "top", "middle", "bottom"};
    return QString::fromUtf8(vertical >= 0 && vertical < 4 ? names[vertical] : "other");
}

// A border's style as the text document names it (BorderLineStyle).
QString lineName(const Line &line)
{
    static const char *const styles[] = {"solid", "dotted", "dashed", "double", "thin-thick double", "thin-thick double",
                                         "thin-thick double", "thick-thin double", "thick-thin double", "thick-thin double",
                                         "embossed", "engraved", "outset", "inset", "fine dashed", "thin double",
                                         "dash-dot", "dash-dot-dot"};
    if (line.width == 0)
        return QStringLiteral("none");
    const QString style = line.style >= 0 && line.style < 18 ? QString::fromUtf8(styles[line.style]) : QStringLiteral("other");
    return QStringLiteral("%1 %2 mm %3").arg(style).arg(line.width / 100.0, 0, 'f', 2).arg(colourName(line.colour));
}

// Whether a line drawn shows the sheet's: the same style and colour, and the
// width nearest to the sheet's that the text document draws (it keeps widths
// in twips, and splits a double line into three equal parts).
bool showsLine(const Line &sheet, const Line &drawn)
{
    if (sheet.width == 0 || drawn.width == 0)
        return sheet.width == drawn.width;
    // The document's XML writes the double lines of unequal parts (thin-thick,
    // thick-thin) as "double" with the parts' widths: one kind of line here.
    const auto kind = [](qint16 style) { return style >= 3 && style <= 9 ? 3 : style; };
    return kind(sheet.style) == kind(drawn.style) && sheet.colour == drawn.colour
        && std::abs(sheet.width - drawn.width) <= std::max(lineWidthTolerance, sheet.width / 10);
}

// The script of each character as the text document takes it: a character
// of no script of its own takes the one before it, or at the start the
// first one after it; a text of no script at all is Western.
std::vector<int> scriptsOf(const QString &text)
{
    std::vector<int> scripts(std::size_t(text.size()), -1);
    int last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t character = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            character = QChar::surrogateToUcs4(text[i], text[i + 1]);
        const int own = scriptOf(character);
        last = own >= 0 ? own : last;
        scripts[std::size_t(i)] = last;
    }
    const auto first = std::find_if(scripts.begin(), scripts.end(), [](int script) { return script >= 0; });
    std::fill(scripts.begin(), first, first == scripts.end() ? 0 : *first);
    return scripts;
}

} // namespace

QStringList lookDifferences(const CellLook &shown, const DocumentCell &arrived, const std::vector<ShownRun> &runs)
{
    QStringList what;
    const auto differ = [&](const QString &name, const QString &sheet, const QString &document) {
        what << QStringLiteral("%1 %2, not %3").arg(name, document, sheet);
    };
    const CellLook &cell = arrived.cell;
    if (shown.background != cell.background)
        differ(QStringLiteral("background"), colourName(shown.background), colourName(cell.background));
    static const char *const sides[] = {"top border", "bottom border", "left border", "right border"};
    for (int side = 0; side < 4; ++side)
        if (!showsLine(shown.borders[side], cell.borders[side]))
            differ(QString::fromUtf8(sides[side]), lineName(shown.borders[side]), lineName(cell.borders[side]));
    const qint32 vertical = cell.vertical == 0 ? 1 : cell.vertical; // none: at the top
    if (vertical != shownVertical(shown))
        differ(QStringLiteral("vertical alignment"), verticalName(shownVertical(shown)), verticalName(vertical));
    QString text;
    for (const TextPart &part : arrived.parts)
        text += part.text;
    const std::vector<int> scripts = scriptsOf(text);
    // The sheet's look of the characters from `at` on, and where it ends.
    const auto sheetAt = [&](qsizetype at) -> std::pair<const CellLook &, qsizetype> {
        qsizetype end = 0;
        for (std::size_t run = 0; run < runs.size(); ++run) {
            end += runs[run].length;
            if (at < end || run + 1 == runs.size())
                return {runs[run].characters, run + 1 == runs.size() ? text.size() : end};
        }
        return {shown, text.size()};
    };
    const bool named = arrived.parts.size() > 1 || runs.size() > 1;
    qsizetype at = 0;
    for (const TextPart &part : arrived.parts) {
        const CellLook &chars = part.characters;
        for (qsizetype from = at, end = at + part.text.size(); from < end;) {
            const auto [sheetLook, runEnd] = sheetAt(from);
            const qsizetype to = std::min(end, runEnd);
            bool inScript[3] = {false, false, false};
            for (qsizetype i = from; i < to; ++i)
                inScript[scripts[std::size_t(i)]] = true;
            const QString in = named ? QStringLiteral(" (\"%1\")").arg(text.mid(from, to - from).simplified()) : QString();
            for (int script = 0; script < 3; ++script) {
                if (!inScript[script])
                    continue;
                const ScriptFont &sheet = sheetLook.fonts[script];
                const ScriptFont &document = chars.fonts[script];
                if (sheet.name != document.name)
                    differ(QStringLiteral("font") + in, sheet.name, document.name);
                if (std::abs(sheet.size - document.size) > 0.05)
                    differ(QStringLiteral("font size") + in, QString::number(sheet.size) + QStringLiteral(" pt"),
                           QString::number(document.size) + QStringLiteral(" pt"));
                if ((sheet.weight > 125) != (document.weight > 125))
                    differ(QStringLiteral("bold") + in, onOff(sheet.weight > 125), onOff(document.weight > 125));
                if (sheet.italic != document.italic)
                    differ(QStringLiteral("italic") + in, onOff(sheet.italic), onOff(document.italic));
            }
            if (sheetLook.underlined != chars.underlined)
                differ(QStringLiteral("underline") + in, onOff(sheetLook.underlined), onOff(chars.underlined));
            if (sheetLook.struckOut != chars.struckOut)
                differ(QStringLiteral("strike-through") + in, onOff(sheetLook.struckOut), onOff(chars.struckOut));
            // Automatic text is drawn black.
            if (std::max(sheetLook.colour, 0) != std::max(chars.colour, 0))
                differ(QStringLiteral("font colour") + in, colourName(sheetLook.colour), colourName(chars.colour));
            from = to;
        }
        at += part.text.size();
        if (!showsHorizontal(shown.horizontal, part.horizontal))
            what << QStringLiteral("aligned %1").arg(horizontalName(part.horizontal));
    }
    what.removeDuplicates();
    return what;
}

} // namespace tablornis
