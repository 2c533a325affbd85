#include "proof/cell_looks.h"

#include "office/office_ref.h"
#include "office/uno_runtime.h"

#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XUniqueCellFormatRangesSupplier.hpp>
#include <com/sun/star/table/BorderLine.hpp>

#include <algorithm>

namespace tablornis {

using css::uno::Any;
using css::uno::Reference;

namespace {

// The properties read for each group after its characters', in the order `lookOf` takes them.
const auto cellProperties = {"CellBackColor", "IsCellBackgroundTransparent", "TopBorder", "BottomBorder", "LeftBorder",
                             "RightBorder", "HoriJustify", "VertJustify", "IsTextWrapped"};

CellLook lookOf(const css::uno::Sequence<Any> &values)
{
    CellLook look;
    takeCharacters(look, values);
    look.background = values[8].get<bool>() ? -1 : integerOf(values[7]);
    for (int side = 0; side < 4; ++side)
        look.borders[side] = borderColourOf(values[9 + side]);
    look.horizontal = integerOf(values[13]);
    look.vertical = integerOf(values[14]);
    look.wrapped = values[15].get<bool>();
    return look;
}

} // namespace

qint32 integerOf(const Any &value)
{
    if (value.getValueTypeClass() == css::uno::TypeClass_ENUM)
        return *static_cast<const sal_Int32 *>(value.getValue());
    sal_Int32 result = 0;
    value >>= result;
    return result;
}

qint32 borderColourOf(const Any &value)
{
    css::table::BorderLine line;
    if (!(value >>= line) || (line.OuterLineWidth == 0 && line.InnerLineWidth == 0))
        return -1;
    return line.Color;
}

css::uno::Sequence<rtl::OUString> propertyNames(std::initializer_list<const char *> first,
                                                std::initializer_list<const char *> then)
{
    css::uno::Sequence<rtl::OUString> result(static_cast<sal_Int32>(first.size() + then.size()));
    const auto name = [](const char *ascii) { return rtl::OUString::createFromAscii(ascii); };
    std::transform(then.begin(), then.end(), std::transform(first.begin(), first.end(), result.getArray(), name), name);
    return result;
}

void takeCharacters(CellLook &look, const css::uno::Sequence<Any> &values)
{
    look.font = toQString(values[0].get<rtl::OUString>());
    values[1] >>= look.size;
    values[2] >>= look.weight;
    look.italic = integerOf(values[3]) != 0;
    look.underlined = integerOf(values[4]) != 0;
    look.struckOut = integerOf(values[5]) != 0;
    look.colour = integerOf(values[6]);
}

const CellLook &BlockLooks::at(qint32 row, qint32 column) const
{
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
    BlockLooks result{block, {}, std::vector<qint32>(width * (block.lastRow - block.firstRow + 1), 0)};
    for (sal_Int32 i = 0; i < groups->getCount(); ++i) {
        const auto group = queried<css::sheet::XSheetCellRanges>(groups->getByIndex(i), "there is no cell range.");
        const auto addresses = group->getRangeAddresses();
        if (addresses.getLength() == 0)
            continue;
        const auto index = static_cast<qint32>(result.looks.size());
        result.looks.push_back(
            lookOf(queried<css::beans::XMultiPropertySet>(group, "there is no cell range.")->getPropertyValues(names)));
        for (const auto &part : addresses)
            for (qint32 row = part.StartRow; row <= part.EndRow; ++row)
                std::fill_n(result.lookOf.begin() + (row - block.firstRow) * width + part.StartColumn - block.firstColumn,
                            part.EndColumn - part.StartColumn + 1, index);
    }
    if (result.looks.empty())
        result.looks.emplace_back();
    return result;
}

qint32 shownVertical(const CellLook &look)
{
    return look.vertical == 1 || look.vertical == 2 ? look.vertical : 3;
}

} // namespace tablornis
