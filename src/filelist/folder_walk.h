#pragma once

#include "platform/trap.h"

#include <QStringList>

namespace tablornis {

// Extends a list of folders (each ending in a separator) by all their
// subfolders, level by level: the given folders, then every folder one level
// below them, then two levels below, and so on. A folder that cannot be read
// leaves the list without a message; other failures go to the error box.
// A folder whose real location was already walked (a link back up the tree)
// is not walked again. Yields to the event loop as it goes.
void GetSubDirectories2016(QStringList &folders, bool recurse, ErrorReporter &errors);

} // namespace tablornis
