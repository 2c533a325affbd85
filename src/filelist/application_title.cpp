/*
 * Reads the display name from the running Qt application on every call.
 */
#include "application_title.h"

#include <QGuiApplication>

namespace tablornis {

QString ApplicationTitle()
{
    return QGuiApplication::applicationDisplayName();
}

} // namespace tablornis
