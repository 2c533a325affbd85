#pragma once

#include <QString>

namespace tablornis::testing {

// Writes a 32 by 32 Windows cursor file (a hand-sized black square on
// transparent ground) with the given hot spot.
void writeCursorFile(const QString &path, int hotX, int hotY);

} // namespace tablornis::testing
