#pragma once

#include <QColor>

class QWidget;

namespace tablornis {

// A control's background colour: the colour it fills its background with,
// or its container's when it fills none.
void setBackColor(QWidget &control, const QColor &color);
QColor backColor(const QWidget &control);

// The system colour of button faces.
QColor buttonFaceColor();

} // namespace tablornis
