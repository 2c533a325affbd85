/*
 * Turns ODF style declarations into StyleProperties and resolves named styles through their parent
 * chains. XmlStyles::read collects three things: font faces (style name to family), a default
 * style for each family, and named styles keyed "family/name" with their parent name and their own
 * properties. resolved lays a style's chain over its family's default and caches the result. over
 * merges two property sets, with the upper one winning wherever it holds a value. characterLook
 * and cellLook then fill any values still missing with fixed defaults to make a CellLook.
 */
#include "proof/xml_styles.h"

#include "proof/document_xml.h"

#include <QStringList>

namespace tablornis {

namespace {

// A length such as "0.75pt" or "0.0194in" in 1/100 mm; none when it is not one.
std::optional<double> hundredthsOfMm(QStringView text)
{
    // Each unit has two letters and a factor to 1/100 mm, with 1 in = 2540. For example, "0.75pt"
    // gives 0.75 × 2540 / 72 ≈ 26.46. A number without a known unit gives none.
    static const std::pair<const char *, double> units[] = {{"pt", 2540.0 / 72}, {"in", 2540.0}, {"cm", 1000.0},
                                                            {"mm", 100.0},       {"pc", 2540.0 / 6}, {"px", 2540.0 / 96}};
    for (const auto &[unit, factor] : units)
        if (text.endsWith(QLatin1String(unit))) {
            bool ok = false;
            const double number = text.chopped(2).toDouble(&ok);
            return ok ? std::optional(number * factor) : std::nullopt;
        }
    return std::nullopt;
}

// "transparent" gives -1. "#rrggbb" gives its value as an integer, so "#ff0000" gives 16711680.
// Any other text gives none.
std::optional<qint32> colourOf(QStringView text)
{
    if (text == QLatin1String("transparent"))
        return -1;
    bool ok = false;
    const qint32 colour = text.startsWith(QLatin1Char('#')) && text.size() == 7 ? text.mid(1).toInt(&ok, 16) : 0;
    return ok ? std::optional(colour) : std::nullopt;
}

// A border as "0.75pt solid #000000" (in any order) or "none".
std::optional<Line> lineOf(QStringView text)
{
    static const std::pair<const char *, qint16> styles[] = {
        {"solid", 0},  {"dotted", 1},  {"dashed", 2},       {"double", 3},       {"ridge", 10},       {"groove", 11},
        {"outset", 12}, {"inset", 13}, {"fine-dashed", 14}, {"double-thin", 15}, {"dash-dot", 16}, {"dash-dot-dot", 17}};
    // An empty value means "not set" and leaves any inherited border in place, whereas "none"
    // gives Line{} and so overrides it.
    if (text.isEmpty())
        return std::nullopt;
    Line line;
    bool drawn = true;
    // Each token is classed by its form. A "#" colour sets the colour, a length sets the width
    // rounded to 1/100 mm, and any other token is looked up as a style, with -1 for an unknown
    // one. For example, "0.75pt solid #000000" gives width 26, the "solid" style and colour 0.
    for (const QStringView token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (token == QLatin1String("none") || token == QLatin1String("hidden"))
            drawn = false;
        else if (const auto colour = colourOf(token); colour && token.startsWith(QLatin1Char('#')))
            line.colour = *colour;
        else if (const auto width = hundredthsOfMm(token))
            line.width = qRound(*width);
        else {
            line.style = -1;
            for (const auto &[name, style] : styles)
                if (token == QLatin1String(name))
                    line.style = style;
        }
    }
    // A line that is not drawn, or that has no positive width, becomes Line{}.
    return drawn && line.width > 0 ? line : Line{};
}

// Takes the first family of a comma list, trimmed, with its surrounding quotes removed: "'Body
// Font', serif" gives "Body Font". Only the first character is checked for a quote, and then the
// last character is dropped as well.
QString unquoted(QStringView family)
{
    QStringView first = family.left(family.indexOf(QLatin1Char(','))).trimmed();
    if (first.size() >= 2 && (first.front() == QLatin1Char('\'') || first.front() == QLatin1Char('"')))
        first = first.mid(1, first.size() - 2);
    return first.toString();
}

// "bold" and 700–799 give 150, 800–899 give 175, and 900 and above give 200. 600–699 give 110, and
// any other text, "normal" among it, gives 100.
double weightOf(QStringView text)
{
    if (text == QLatin1String("bold"))
        return 150;
    const int number = text.toInt();
    if (number >= 900)
        return 200;
    if (number >= 800)
        return 175;
    if (number >= 700)
        return 150;
    return number >= 600 ? 110 : 100;
}

QString keyOf(const QString &family, const QString &name)
{
    return family + QLatin1Char('/') + name;
}

// The upper value wins whenever it is set, even when the lower one is set too.
template <class T> std::optional<T> over(const std::optional<T> &base, const std::optional<T> &top)
{
    return top ? top : base;
}

} // namespace

// Merges field by field, each script separately, with top winning. A font size set in top wins,
// and it drops any percent from base. A percent in top scales an absolute size in base: 150% over
// 10 pt gives 15 pt. If base has no absolute size, the percents multiply instead, with a missing
// one counting as 100: 80% over 50% gives 40%.
StyleProperties over(const StyleProperties &base, const StyleProperties &top)
{
    StyleProperties result;
    for (int script = 0; script < 3; ++script) {
        const auto &low = base.fonts[script];
        const auto &high = top.fonts[script];
        auto &font = result.fonts[script];
        font.name = over(low.name, high.name);
        font.weight = over(low.weight, high.weight);
        font.italic = over(low.italic, high.italic);
        if (high.size || !high.percent) {
            font.size = over(low.size, high.size);
            font.percent = high.size ? std::nullopt : low.percent;
        } else if (low.size) {
            font.size = *low.size * *high.percent / 100;
        } else {
            font.percent = *high.percent * low.percent.value_or(100) / 100;
        }
    }
    result.underlined = over(base.underlined, top.underlined);
    result.struckOut = over(base.struckOut, top.struckOut);
    result.colour = over(base.colour, top.colour);
    result.background = over(base.background, top.background);
    for (int side = 0; side < 4; ++side)
        result.borders[side] = over(base.borders[side], top.borders[side]);
    result.vertical = over(base.vertical, top.vertical);
    result.horizontal = over(base.horizontal, top.horizontal);
    result.columnWidth = over(base.columnWidth, top.columnWidth);
    return result;
}

// Fills what the style chain left unset: size 12, weight 100, not italic, colour -1, and an empty
// font name. A percent that never met an absolute size is dropped here.
CellLook characterLook(const StyleProperties &properties)
{
    CellLook look;
    for (int script = 0; script < 3; ++script) {
        const auto &font = properties.fonts[script];
        look.fonts[script] = {font.name.value_or(QString()), font.size.value_or(12), font.weight.value_or(100),
                              font.italic.value_or(false)};
    }
    look.underlined = properties.underlined.value_or(false);
    look.struckOut = properties.struckOut.value_or(false);
    look.colour = properties.colour.value_or(-1);
    return look;
}

// An unset ground gives -1, an unset border gives Line{}, and an unset alignment gives 0.
CellLook cellLook(const StyleProperties &properties)
{
    CellLook look;
    look.background = properties.background.value_or(-1);
    for (int side = 0; side < 4; ++side)
        look.borders[side] = properties.borders[side].value_or(Line{});
    look.vertical = properties.vertical.value_or(0);
    return look;
}

// The reader stands on a container element, such as the font faces or the styles. Its children are
// read until its end tag, and anything that is not a font face or a style is skipped. A second
// entry with the same name replaces the first.
void XmlStyles::read(QXmlStreamReader &xml)
{
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1String("font-face") && xml.namespaceUri() == xmlns::style) {
            const auto attributes = xml.attributes();
            m_fonts.insert(attributes.value(xmlns::style, QLatin1String("name")).toString(),
                           unquoted(attributes.value(xmlns::svg, QLatin1String("font-family"))));
            xml.skipCurrentElement();
        } else if ((name == QLatin1String("style") || name == QLatin1String("default-style")) && xml.namespaceUri() == xmlns::style) {
            readStyle(xml, name == QLatin1String("default-style"));
        } else {
            xml.skipCurrentElement();
        }
    }
}

// The family and name are taken from the start tag before readProperties moves the reader into the
// style's children. A default style is keyed by its family alone.
void XmlStyles::readStyle(QXmlStreamReader &xml, bool isDefault)
{
    const auto attributes = xml.attributes();
    const QString family = attributes.value(xmlns::style, QLatin1String("family")).toString();
    StyleProperties own;
    readProperties(xml, own);
    if (isDefault)
        m_defaults.insert(family, own);
    else
        m_styles.insert(keyOf(family, attributes.value(xmlns::style, QLatin1String("name")).toString()),
                        {attributes.value(xmlns::style, QLatin1String("parent-style-name")).toString(), own});
}

// Each properties child only sets what its attributes give, so anything unset stays empty and is
// inherited later through over.
void XmlStyles::readProperties(QXmlStreamReader &xml, StyleProperties &properties) const
{
    static const char *const scripts[] = {"", "-asian", "-complex"};
    static const char *const sides[] = {"-top", "-bottom", "-left", "-right"};
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        const auto attributes = xml.attributes();
        const auto styleValue = [&](const QString &attribute) { return attributes.value(xmlns::style, attribute); };
        const auto foValue = [&](const QString &attribute) { return attributes.value(xmlns::fo, attribute); };
        // A Western property is in "fo:", an Asian or complex one in "style:" with its script's ending.
        const auto fontValue = [&](int script, const char *property) {
            const QString attribute = QString::fromUtf8(property) + QString::fromUtf8(scripts[script]);
            return script == 0 ? foValue(attribute) : styleValue(attribute);
        };
        if (name == QLatin1String("text-properties")) {
            for (int script = 0; script < 3; ++script) {
                auto &font = properties.fonts[script];
                const QString suffix = QString::fromUtf8(scripts[script]);
                // A font name is looked up among the font faces, and falls back to the name
                // itself. Without one, the family attribute is used.
                if (const auto fontName = styleValue(QStringLiteral("font-name") + suffix); !fontName.isEmpty())
                    font.name = m_fonts.value(fontName.toString(), fontName.toString());
                else if (const auto fontFamily = fontValue(script, "font-family"); !fontFamily.isEmpty())
                    font.name = unquoted(fontFamily);
                // A percent is kept as it is for over to resolve. A length is turned into points:
                // "12pt" gives 12 × 2540 / 72 hundredths, and that × 72 / 2540 gives 12 again.
                if (const auto size = fontValue(script, "font-size"); size.endsWith(QLatin1Char('%')))
                    font.percent = size.chopped(1).toDouble();
                else if (const auto length = hundredthsOfMm(size))
                    font.size = *length * 72 / 2540;
                if (const auto weight = fontValue(script, "font-weight"); !weight.isEmpty())
                    font.weight = weightOf(weight);
                if (const auto posture = fontValue(script, "font-style"); !posture.isEmpty())
                    font.italic = posture != QLatin1String("normal");
            }
            // Returns none when neither the style nor the type is given. Otherwise the line is
            // present unless either of them is "none": a style of "solid" with no type gives true.
            const auto line = [&](const char *kind) -> std::optional<bool> {
                const auto style = styleValue(QStringLiteral("text-%1-style").arg(QLatin1String(kind)));
                const auto type = styleValue(QStringLiteral("text-%1-type").arg(QLatin1String(kind)));
                if (style.isEmpty() && type.isEmpty())
                    return std::nullopt;
                return style != QLatin1String("none") && type != QLatin1String("none");
            };
            // A value already set by an earlier text-properties element stays when this element
            // gives none.
            properties.underlined = over(properties.underlined, line("underline"));
            properties.struckOut = over(properties.struckOut, line("line-through"));
            // The window colour is stored as -1, the same value characterLook uses for a colour
            // that was never set.
            if (styleValue(QStringLiteral("use-window-font-color")) == QLatin1String("true"))
                properties.colour = -1;
            else if (const auto colour = colourOf(foValue(QStringLiteral("color"))))
                properties.colour = colour;
        } else if (name == QLatin1String("paragraph-properties")) {
            // An alignment word not in this list leaves the alignment unset, and cellLook later
            // turns that into 0.
            static const std::pair<const char *, qint32> adjusts[] = {{"start", 0}, {"left", 0}, {"end", 1}, {"right", 1},
                                                                      {"justify", 2}, {"center", 3}};
            const auto align = foValue(QStringLiteral("text-align"));
            for (const auto &[word, adjust] : adjusts)
                if (align == QLatin1String(word))
                    properties.horizontal = adjust;
        } else if (name == QLatin1String("table-cell-properties")) {
            if (const auto background = colourOf(foValue(QStringLiteral("background-color"))))
                properties.background = background;
            // The all-sides border is applied first, so any side given on its own replaces it
            // afterwards.
            if (const auto all = lineOf(foValue(QStringLiteral("border"))))
                std::fill(std::begin(properties.borders), std::end(properties.borders), all);
            for (int side = 0; side < 4; ++side)
                if (const auto line = lineOf(foValue(QStringLiteral("border") + QString::fromUtf8(sides[side]))))
                    properties.borders[side] = line;
            // Any other value, "automatic" for example, leaves the alignment unset, which cellLook
            // turns into 0.
            static const std::pair<const char *, qint32> verticals[] = {{"top", 1}, {"middle", 2}, {"bottom", 3}};
            const auto vertical = styleValue(QStringLiteral("vertical-align"));
            for (const auto &[word, orient] : verticals)
                if (vertical == QLatin1String(word))
                    properties.vertical = orient;
        } else if (name == QLatin1String("table-column-properties")) {
            // A relative width such as "1234*" is stored as 1234. Without one, an absolute width
            // in 1/100 mm is used.
            if (const auto relative = styleValue(QStringLiteral("rel-column-width")); relative.endsWith(QLatin1Char('*')))
                properties.columnWidth = relative.chopped(1).toDouble();
            else if (const auto width = hundredthsOfMm(styleValue(QStringLiteral("column-width"))))
                properties.columnWidth = width;
        }
        // Skips the rest of this child so that the loop moves on to its next sibling.
        xml.skipCurrentElement();
    }
}

// Each of these accessors resolves within its own family. An empty name gives only the family's
// default, because chain returns nothing for it.
const StyleProperties &XmlStyles::paragraph(const QString &name)
{
    return resolved(QStringLiteral("paragraph"), name);
}

const StyleProperties &XmlStyles::text(const QString &name)
{
    return resolved(QStringLiteral("text"), name);
}

const StyleProperties &XmlStyles::cell(const QString &name)
{
    return resolved(QStringLiteral("table-cell"), name);
}

const StyleProperties &XmlStyles::column(const QString &name)
{
    return resolved(QStringLiteral("table-column"), name);
}

// Results are cached under "family/name", so each style chain is merged only once.
const StyleProperties &XmlStyles::resolved(const QString &family, const QString &name)
{
    const QString key = keyOf(family, name);
    if (const auto known = m_resolved.find(key); known != m_resolved.end())
        return known->second;
    // The default lies under the whole chain. For example, take a default of 10 pt, a parent that
    // sets bold, and a style that sets 120%. The chain gives bold and 120%, and laying that over
    // the default gives bold at 12 pt.
    return m_resolved.emplace(key, over(m_defaults.value(family), chain(family, name, 0))).first->second;
}

// The parent's chain is built first and the style's own properties are laid over it. The walk
// stops at an empty name, at an unknown style, or past 32 levels, so a cycle of parents ends
// instead of recursing without bound.
StyleProperties XmlStyles::chain(const QString &family, const QString &name, int depth) const
{
    constexpr int deepest = 32; // a style may not be its own parent
    const auto style = m_styles.constFind(keyOf(family, name));
    if (name.isEmpty() || depth > deepest || style == m_styles.constEnd())
        return {};
    return over(chain(family, style->parent, depth + 1), style->own);
}

} // namespace tablornis
