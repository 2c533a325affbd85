#pragma once

#include <QIcon>

namespace tablornis {

// The program's icon, drawn: a sheet grid turning into a text page.
QIcon programIcon();

} // namespace tablornis
