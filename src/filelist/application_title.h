#pragma once

#include <QString>

namespace tablornis {

// The caption of the message boxes and prompts that have no title of their
// own: the application's display name, which the main window sets at start.
QString ApplicationTitle();

} // namespace tablornis
