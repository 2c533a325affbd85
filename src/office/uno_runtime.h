#pragma once

#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>

namespace tablornis {

// The in-process UNO runtime, bootstrapped once.
css::uno::Reference<css::uno::XComponentContext> localUnoContext();
// Closes every bridge to an office and waits for its threads, so that none
// of them runs on while the process leaves. Does nothing where the runtime
// was not started by this process (never, or before a fork).
void closeOfficeBridges();
// Notes the bridges made so far, for `closeOfficeBridges`; called after each connection.
void rememberOfficeBridges();

QString toQString(const rtl::OUString &text);
rtl::OUString toOUString(const QString &text);

} // namespace tablornis
