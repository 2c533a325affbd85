/*
 * Reads how a block of a sheet's cells looks. blockLooks asks the range for its groups of equal
 * format, reads each group's character and cell properties in one getPropertyValues call, and
 * turns the values into a CellLook through takeCharacters, integerOf and lineOf. Each cell's group
 * index goes into a flat row-by-row vector that BlockLooks::at reads back. scriptOf maps a
 * character to the font slot a text document gives it.
 */
#include "proof/cell_looks.h"

#include "office/office_ref.h"
#include "office/uno_runtime.h"

#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XUniqueCellFormatRangesSupplier.hpp>
#include <com/sun/star/table/BorderLine2.hpp>

#include <QChar>

#include <algorithm>

namespace tablornis {

using css::uno::Any;
using css::uno::Reference;

namespace {

// The properties read for each group after its characters', in the order `lookOf` takes them.
// The borders as BorderLine2, which holds their style.
const auto cellProperties = {"CellBackColor", "IsCellBackgroundTransparent", "TopBorder2", "BottomBorder2", "LeftBorder2",
                             "RightBorder2", "HoriJustify", "VertJustify", "IsTextWrapped", "ConditionalFormat"};

CellLook lookOf(const css::uno::Sequence<Any> &values)
{
    // The cell properties follow the 15 character values, so values[15] is CellBackColor and
    // values[16] its transparency; a transparent background gives -1 whatever the colour.
    constexpr int at = characterCount;
    CellLook look;
    takeCharacters(look, values);
    look.background = values[at + 1].get<bool>() ? -1 : integerOf(values[at]);
    for (int side = 0; side < 4; ++side)
        look.borders[side] = lineOf(values[at + 2 + side]);
    look.horizontal = integerOf(values[at + 6]);
    look.vertical = integerOf(values[at + 7]);
    look.wrapped = values[at + 8].get<bool>();
    // A void or non-indexable ConditionalFormat gives a null reference, which counts as not
    // conditional.
    const Reference<css::container::XIndexAccess> conditions(values[at + 9], css::uno::UNO_QUERY);
    look.conditional = conditions.is() && conditions->getCount() > 0;
    return look;
}

} // namespace

qint32 integerOf(const Any &value)
{
    // An enumeration is read straight from the Any's storage as a 32-bit integer; any other value
    // goes through >>= and stays 0 when it cannot be extracted.
    if (value.getValueTypeClass() == css::uno::TypeClass_ENUM)
        return *static_cast<const sal_Int32 *>(value.getValue());
    sal_Int32 result = 0;
    value >>= result;
    return result;
}

Line lineOf(const Any &value)
{
    css::table::BorderLine2 line;
    // BorderLine2 is tried first; an older BorderLine fills only the base part, leaving the style
    // at its default; neither means no line.
    if (!(value >>= line) && !(value >>= static_cast<css::table::BorderLine &>(line)))
        return {};
    // A line with no outer or inner width is not drawn, so it counts as none, keeping width 0 out
    // of every Line.
    const qint32 drawn = line.OuterLineWidth + line.InnerLineWidth;
    if (drawn == 0)
        return {};
    // Without LineWidth the whole width is the drawn parts plus their gap: outer 26, inner 26,
    // distance 53 gives 105.
    const qint32 width = line.LineWidth > 0 ? qint32(line.LineWidth) : drawn + line.LineDistance;
    return {line.LineStyle, width, line.Color};
}

css::uno::Sequence<rtl::OUString> propertyNames(std::initializer_list<const char *> first,
                                                std::initializer_list<const char *> then)
{
    css::uno::Sequence<rtl::OUString> result(static_cast<sal_Int32>(first.size() + then.size()));
    const auto name = [](const char *ascii) { return rtl::OUString::createFromAscii(ascii); };
    // The inner transform writes the names of `first` from the start and returns where they end,
    // where the outer one writes those of `then`.
    std::transform(then.begin(), then.end(), std::transform(first.begin(), first.end(), result.getArray(), name), name);
    return result;
}

void takeCharacters(CellLook &look, const css::uno::Sequence<Any> &values)
{
    // Four values per script (name, height, weight, posture) at 0, 4 and 8; a void value leaves
    // that field at its default.
    for (int script = 0; script < 3; ++script) {
        ScriptFont &font = look.fonts[script];
        rtl::OUString name;
        if (values[4 * script] >>= name)
            font.name = toQString(name);
        values[4 * script + 1] >>= font.size;
        values[4 * script + 2] >>= font.weight;
        // Any non-zero posture counts as italic.
        font.italic = integerOf(values[4 * script + 3]) != 0;
    }
    look.underlined = integerOf(values[12]) != 0;
    look.struckOut = integerOf(values[13]) != 0;
    // A void colour, as of several colours read as one, stays -1 (automatic).
    look.colour = values[14].hasValue() ? integerOf(values[14]) : -1;
}

int scriptOf(char32_t character)
{
    // Spaces, digits and marks give -1; the listed East Asian scripts 1, the listed complex ones
    // 2, every other script 0.
    switch (QChar::script(character)) {
    case QChar::Script_Common:
    case QChar::Script_Inherited:
    case QChar::Script_Unknown:
        return -1;
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
    case QChar::Script_Yi:
        return 1;
    case QChar::Script_Arabic:
    case QChar::Script_Hebrew:
    case QChar::Script_Syriac:
    case QChar::Script_Thaana:
    case QChar::Script_Thai:
    case QChar::Script_Lao:
    case QChar::Script_Tibetan:
    case QChar::Script_Devanagari:
    case QChar::Script_Bengali:
    case QChar::Script_Gurmukhi:
    case QChar::Script_Gujarati:
    case QChar::Script_Oriya:
    case QChar::Script_Tamil:
    case QChar::Script_Telugu:
    case QChar::Script_Kannada:
    case QChar::Script_Malayalam:
    case QChar::Script_Sinhala:
    case QChar::Script_Khmer:
    case QChar::Script_Myanmar:
    case QChar::Script_Mongolian:
        return 2;
    default:
        return 0;
    }
}

const CellLook &BlockLooks::at(qint32 row, qint32 column) const
{
    // The width as qint64 keeps the index 64-bit; for columns 2 to 4 starting at row 10, cell (11,
    // 3) is 1 * 3 + 1 = 4.
    const qint64 width = block.lastColumn - block.firstColumn + 1;
    return looks[lookOf[(row - block.firstRow) * width + column - block.firstColumn]];
}

BlockLooks blockLooks(const Reference<css::sheet::XSpreadsheet> &sheet, const SheetBlock &block)
{
    const auto range = sheet->getCellRangeByPosition(block.firstColumn, block.firstRow, block.lastColumn, block.lastRow);
    const auto groups = queried<css::sheet::XUniqueCellFormatRangesSupplier>(range, "there is no cell range.")
                            ->getUniqueCellFormatRanges();
    const auto names = propertyNames(characterProperties, cellProperties);
    const qint64 width = block.lastColumn - block.firstColumn + 1;
    // Every cell starts at look 0, which a cell in no group keeps.
    BlockLooks result{block, {}, std::vector<qint32>(width * (block.lastRow - block.firstRow + 1), 0)};
    for (sal_Int32 i = 0; i < groups->getCount(); ++i) {
        const auto group = queried<css::sheet::XSheetCellRanges>(groups->getByIndex(i), "there is no cell range.");
        const auto addresses = group->getRangeAddresses();
        // A group without ranges gets no look, so no index points at nothing.
        if (addresses.getLength() == 0)
            continue;
        const auto index = static_cast<qint32>(result.looks.size());
        result.looks.push_back(
            lookOf(queried<css::beans::XMultiPropertySet>(group, "there is no cell range.")->getPropertyValues(names)));
        // Each range fills, row by row, its run of columns with the group's index.
        for (const auto &part : addresses)
            for (qint32 row = part.StartRow; row <= part.EndRow; ++row)
                std::fill_n(result.lookOf.begin() + (row - block.firstRow) * width + part.StartColumn - block.firstColumn,
                            part.EndColumn - part.StartColumn + 1, index);
    }
    // With no groups there is still one default look for the zeros of lookOf to name.
    if (result.looks.empty())
        result.looks.emplace_back();
    return result;
}

qint32 shownVertical(const CellLook &look)
{
    // 1 top and 2 middle stand; standard, bottom, justified and anything else show as 3, bottom.
    return look.vertical == 1 || look.vertical == 2 ? look.vertical : 3;
}

} // namespace tablornis
