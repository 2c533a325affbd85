#pragma once

#include <QCursor>
#include <QString>

namespace tablornis {

// A pointer image from a Windows cursor (.cur) or icon (.ico) file, with the
// hot spot the cursor file names. Fails when the file holds no picture.
QCursor loadCursorFile(const QString &path);

} // namespace tablornis
