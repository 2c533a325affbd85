#pragma once

#include <QString>

namespace tablornis {

// Whether the path names a regular file that can be opened without reading
// it. A folder, a missing file or a path the 8-bit code page cannot hold is
// not openable. Never fails.
bool IsOpenableFile(const QString &path);

// Whether a name holds a character that would not survive the 8-bit code
// page: a control character, a code from 127 to 159, or one that turns into "?".
bool HasUnsafeNameChars(const QString &name);

// Whether the walk takes a subfolder of this bare name.
bool IsWalkableSubfolderName(const QString &name);

// The longest folder path or name the walk takes is one character shorter.
constexpr int maxPathLength = 260;

} // namespace tablornis
