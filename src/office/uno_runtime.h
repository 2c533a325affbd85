#pragma once

#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>

namespace tablornis {

// The in-process UNO runtime, bootstrapped once.
css::uno::Reference<css::uno::XComponentContext> localUnoContext();

QString toQString(const rtl::OUString &text);
rtl::OUString toOUString(const QString &text);

} // namespace tablornis
