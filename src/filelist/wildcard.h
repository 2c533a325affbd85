#pragma once

#include <QString>

namespace tablornis {

// Whether a file name matches a wildcard pattern by the rules of the Windows
// file search: "*" and "?", case ignored, "*.*" for every name, "*." before
// the last dot, "?" that may match nothing before a dot or the end, and a dot
// before a wildcard or at the end that may match the end of the name.
bool MatchesWildcard(const QString &name, const QString &pattern);

} // namespace tablornis
