#pragma once

#include "platform/failure.h"

#include <com/sun/star/uno/Reference.hxx>

namespace tablornis {

// Calling through an empty reference crashes: a missing object is a failure
// of the step that needs it.
template <class T>
const css::uno::Reference<T> &required(const css::uno::Reference<T> &reference, const char *whatIsMissing)
{
    if (!reference.is())
        throw Failure(QString::fromUtf8(whatIsMissing));
    return reference;
}

// The interface T of an object, or a failure naming what was expected.
template <class T, class Source> css::uno::Reference<T> queried(const Source &source, const char *whatIsMissing)
{
    css::uno::Reference<T> result(source, css::uno::UNO_QUERY);
    return required(result, whatIsMissing);
}

} // namespace tablornis
