#pragma once

#include <QString>

namespace tablornis {

// Writes the private office's own settings into the user installation in
// `profileDir` (its registrymodifications.xcu), in place of any earlier values
// of them: automatic spelling and word completion are off (both walk the
// whole text document in the office's idle time after every change, and
// nobody reads our documents while a big sheet is pasted block after block),
// and nothing a document links to is loaded or updated.
// False when the file cannot be written.
bool writeProfileSettings(const QString &profileDir);

} // namespace tablornis
