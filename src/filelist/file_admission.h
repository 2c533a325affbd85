#pragma once

#include <QString>

namespace tablornis {

// Whether the path names a regular file that can be opened without reading
// it. A folder, a missing file or a path that does not encode to UTF-8 and
// back is not openable. Never fails.
bool IsOpenableFile(const QString &path);

// Whether a name holds a control character (below 32, or 127 to 159) or "?".
// UTF-8 holds every other character.
bool HasUnsafeNameChars(const QString &name);

// Whether the walk takes a subfolder of this bare name.
bool IsWalkableSubfolderName(const QString &name);

// The longest folder path or name the walk takes is one character shorter.
constexpr int maxPathLength = 260;

} // namespace tablornis
