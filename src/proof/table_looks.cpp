#include "proof/table_looks.h"

#include "office/office_ref.h"

#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>

namespace tablornis {

using css::uno::Any;
using css::uno::Reference;

namespace {

// The values of the properties, in one call where the object takes one.
css::uno::Sequence<Any> valuesOf(const Reference<css::uno::XInterface> &object, const css::uno::Sequence<rtl::OUString> &names)
{
    if (const Reference<css::beans::XMultiPropertySet> multiple(object, css::uno::UNO_QUERY); multiple.is())
        return multiple->getPropertyValues(names);
    const auto single = queried<css::beans::XPropertySet>(object, "the table has no cells.");
    css::uno::Sequence<Any> values(names.getLength());
    for (sal_Int32 i = 0; i < names.getLength(); ++i)
        values.getArray()[i] = single->getPropertyValue(names[i]);
    return values;
}

} // namespace

CellLook documentLook(const Reference<css::text::XTextTable> &table, qint32 column, qint32 row, bool &empty)
{
    const auto cell = queried<css::table::XCellRange>(table, "the text document has no tables.")->getCellByPosition(column, row);
    const auto own = valuesOf(cell, propertyNames({"BackColor", "BackTransparent", "VertOrient", "TopBorder",
                                                    "BottomBorder", "LeftBorder", "RightBorder"}));
    const auto text = queried<css::text::XText>(cell, "the table has no cells.");
    empty = text->getString().isEmpty();
    const auto cursor = text->createTextCursor();
    cursor->gotoStart(false);
    cursor->gotoEnd(true);
    const auto chars = valuesOf(cursor, propertyNames(characterProperties, {"ParaAdjust"}));
    CellLook look;
    look.background = own[1].get<bool>() ? -1 : integerOf(own[0]);
    look.vertical = integerOf(own[2]);
    for (int side = 0; side < 4; ++side)
        look.borders[side] = borderColourOf(own[3 + side]);
    takeCharacters(look, chars);
    look.horizontal = integerOf(chars[7]);
    return look;
}

} // namespace tablornis
