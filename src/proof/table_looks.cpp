#include "proof/table_looks.h"

#include "office/office_ref.h"
#include "office/uno_runtime.h"

#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XTextRange.hpp>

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

Reference<css::container::XEnumeration> enumerationOf(const Reference<css::uno::XInterface> &object)
{
    return queried<css::container::XEnumerationAccess>(object, "the table's text cannot be read.")->createEnumeration();
}

} // namespace

DocumentCell documentCell(const Reference<css::text::XTextTable> &table, qint32 column, qint32 row)
{
    const auto cell = queried<css::table::XCellRange>(table, "the text document has no tables.")->getCellByPosition(column, row);
    const auto own = valuesOf(cell, propertyNames({"BackColor", "BackTransparent", "VertOrient", "TopBorder",
                                                    "BottomBorder", "LeftBorder", "RightBorder"}));
    DocumentCell result;
    result.cell.background = own[1].get<bool>() ? -1 : integerOf(own[0]);
    result.cell.vertical = integerOf(own[2]);
    for (int side = 0; side < 4; ++side)
        result.cell.borders[side] = lineOf(own[3 + side]);
    // Part by part: a text of several fonts or sizes gives no one value for them.
    const auto names = propertyNames(characterProperties);
    const auto paragraphs = enumerationOf(cell);
    while (paragraphs->hasMoreElements()) {
        const auto paragraph = paragraphs->nextElement().get<Reference<css::uno::XInterface>>();
        const qint32 horizontal = integerOf(valuesOf(paragraph, propertyNames({"ParaAdjust"}))[0]);
        const auto portions = enumerationOf(paragraph);
        while (portions->hasMoreElements()) {
            const auto portion = portions->nextElement().get<Reference<css::uno::XInterface>>();
            TextPart part;
            part.text = toQString(queried<css::text::XTextRange>(portion, "the table's text cannot be read.")->getString());
            if (part.text.isEmpty())
                continue;
            takeCharacters(part.characters, valuesOf(portion, names));
            part.horizontal = horizontal;
            result.parts.push_back(std::move(part));
        }
    }
    return result;
}

} // namespace tablornis
