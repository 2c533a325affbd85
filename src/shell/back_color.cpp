/*
 * Reads and sets widget background colours through the palette's background role.
 */
#include "back_color.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace tablornis {

void setBackColor(QWidget &control, const QColor &color)
{
    QPalette palette = control.palette();
    palette.setColor(control.backgroundRole(), color);
    control.setPalette(palette);
    // Without auto-fill, a child widget does not paint the palette colour behind itself.
    control.setAutoFillBackground(true);
}

QColor backColor(const QWidget &control)
{
    return control.palette().color(control.backgroundRole());
}

QColor buttonFaceColor()
{
    return QApplication::palette().color(QPalette::Button);
}

} // namespace tablornis
