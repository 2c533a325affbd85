#pragma once

#include <QIcon>

namespace tablornis {

// The program's icon, in every size drawn for it.
QIcon programIcon();

} // namespace tablornis
