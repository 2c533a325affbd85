/*
 * Removes from a loaded workbook each shape that is a link, looking inside groups too. A shape
 * counts as a link when it has a LinkURL, or when its Graphic has an OriginURL. dropLinkedPictures
 * visits each draw page the workbook supplies. dropLinks walks a page's shapes and recurses into
 * groups. isLink decides for each shape, using stringProperty to read string properties that may
 * be absent.
 */
#include "linked_pictures.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/drawing/XDrawPages.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/drawing/XShapes.hpp>

namespace tablornis {

namespace {

// Returns an empty string when the set is null, has no property info, or lacks the property. It is
// also empty when the value is not a string, since the failed >>= extraction leaves `value` as it
// was.
rtl::OUString stringProperty(const css::uno::Reference<css::beans::XPropertySet> &properties, const char *name)
{
    rtl::OUString value;
    const rtl::OUString property = rtl::OUString::createFromAscii(name);
    if (properties.is() && properties->getPropertySetInfo().is() && properties->getPropertySetInfo()->hasPropertyByName(property))
        properties->getPropertyValue(property) >>= value;
    return value;
}

// A picture whose graphic came from a link (its origin, empty for one the
// file holds), or an object that is a link.
bool isLink(const css::uno::Reference<css::drawing::XShape> &shape)
{
    const css::uno::Reference<css::beans::XPropertySet> properties(shape, css::uno::UNO_QUERY);
    if (!properties.is())
        return false;
    // A LinkURL is checked first. Shapes without one, such as pictures the file holds, fall
    // through to their graphic's origin.
    if (!stringProperty(properties, "LinkURL").isEmpty())
        return true;
    const auto info = properties->getPropertySetInfo();
    // Shapes that carry no Graphic property, such as most objects and groups, are not links by
    // this test.
    if (!info.is() || !info->hasPropertyByName("Graphic"))
        return false;
    // When the Graphic value is not a property set, `graphic` is null, and stringProperty gives
    // empty, so the shape is kept.
    const css::uno::Reference<css::beans::XPropertySet> graphic(properties->getPropertyValue("Graphic"), css::uno::UNO_QUERY);
    return !stringProperty(graphic, "OriginURL").isEmpty();
}

// Also within groups, at any depth.
void dropLinks(const css::uno::Reference<css::drawing::XShapes> &shapes)
{
    // The walk goes backwards so that removing the shape at `at` leaves the indices still to visit
    // unchanged. With three shapes, removing index 2 does not move 1 or 0.
    for (sal_Int32 at = shapes->getCount() - 1; at >= 0; --at) {
        const css::uno::Reference<css::drawing::XShape> shape(shapes->getByIndex(at), css::uno::UNO_QUERY);
        if (!shape.is())
            continue;
        // A group that is itself a link is removed whole. Only groups that are kept are searched
        // further.
        if (isLink(shape))
            shapes->remove(shape);
        else if (const css::uno::Reference<css::drawing::XShapes> group(shape, css::uno::UNO_QUERY); group.is())
            dropLinks(group);
    }
}

} // namespace

void dropLinkedPictures(const css::uno::Reference<css::lang::XComponent> &workbook)
{
    const css::uno::Reference<css::drawing::XDrawPagesSupplier> supplier(workbook, css::uno::UNO_QUERY);
    // A component that supplies no draw pages gives a null `pages`, and the loop does not run.
    const auto pages = supplier.is() ? supplier->getDrawPages() : css::uno::Reference<css::drawing::XDrawPages>();
    for (sal_Int32 index = 0; pages.is() && index < pages->getCount(); ++index)
        if (const css::uno::Reference<css::drawing::XShapes> page(pages->getByIndex(index), css::uno::UNO_QUERY); page.is())
            dropLinks(page);
}

} // namespace tablornis
