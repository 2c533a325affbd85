/*
 * Sets and reads a widget's background colour through its palette, looking up through parents when
 * the widget paints none, and reads the application palette's button colour.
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
    // Without auto fill the palette colour is not painted, and backColor would report the parent's
    // colour instead.
    control.setAutoFillBackground(true);
}

QColor backColor(const QWidget &control)
{
    // a control that does not fill its background shows its container's
    if (control.autoFillBackground() || control.isWindow() || !control.parentWidget())
        return control.palette().color(control.backgroundRole());
    return backColor(*control.parentWidget());
}

QColor buttonFaceColor()
{
    return QApplication::palette().color(QPalette::Button);
}

} // namespace tablornis
