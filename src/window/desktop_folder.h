#pragma once

#include <QString>

namespace tablornis {

// The user's desktop folder followed by one separator, the default output
// folder. Fails when the desktop folder cannot be determined.
QString GetDesktopFolder();

} // namespace tablornis
