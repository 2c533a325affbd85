#pragma once

#include <com/sun/star/lang/XComponent.hpp>

namespace tablornis {

// Takes off the sheets of a loaded workbook (never stored) each picture and
// object that is a link to something outside the file, in groups too. The office leaves them
// unloaded when the file opens, but loads them when it draws the cells'
// picture, from the file or the web they name.
void dropLinkedPictures(const css::uno::Reference<css::lang::XComponent> &workbook);

} // namespace tablornis
