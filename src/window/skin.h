#pragma once

#include <QString>

class QWidget;

namespace tablornis {

class SkinEngine;

// The skin file, relative to the program folder.
inline constexpr const char *skinFileName = "x/o.cjs";

// Gives the window its skin when the skin file is in the program folder: the
// window, its frames and option buttons take the button-face colour, then the
// engine loads the file and applies it. Without the file nothing changes.
// A failure of the engine is thrown; what was done before it stays done.
void ApplySkin(QWidget &window, const QString &programFolder, SkinEngine &engine);

} // namespace tablornis
