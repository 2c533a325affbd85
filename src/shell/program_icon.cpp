/*
 * Draws the program's icon with QPainter on a 32-unit design canvas scaled to each pixel size, and
 * gathers renderings at 16, 32 and 48 pixels into one QIcon so the platform can pick the nearest
 * size.
 */
#include "program_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tablornis {

namespace {

QPixmap drawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling by size/32 lets every coordinate below be written once for a 32-by-32 design; at 16
    // pixels each unit is half a pixel.
    painter.scale(size / 32.0, size / 32.0);

    // The spreadsheet at the back: a green sheet with a grid.
    painter.setPen(QPen(QColor(0x1e, 0x6b, 0x34), 1));
    painter.setBrush(QColor(0xe3, 0xf4, 0xe6));
    painter.drawRect(QRectF(1.5, 1.5, 18, 20));
    // Three inner lines each way split the 18-by-20 sheet into four columns 4.5 wide and four rows
    // 5 high.
    for (int i = 1; i < 4; ++i) {
        painter.drawLine(QPointF(1.5 + i * 4.5, 1.5), QPointF(1.5 + i * 4.5, 21.5));
        painter.drawLine(QPointF(1.5, 1.5 + i * 5), QPointF(19.5, 1.5 + i * 5));
    }

    // The text document in front: a white page with a folded corner and lines.
    QPainterPath page;
    page.moveTo(12.5, 9.5);
    page.lineTo(25.5, 9.5);
    page.lineTo(30.5, 14.5);
    page.lineTo(30.5, 30.5);
    page.lineTo(12.5, 30.5);
    page.closeSubpath();
    painter.setPen(QPen(QColor(0x1f, 0x4e, 0x9c), 1.2));
    painter.setBrush(Qt::white);
    painter.drawPath(page);
    painter.drawLine(QPointF(25.5, 9.5), QPointF(25.5, 14.5));
    painter.drawLine(QPointF(25.5, 14.5), QPointF(30.5, 14.5));
    painter.setPen(QPen(QColor(0x1f, 0x4e, 0x9c), 1.6));
    for (int i = 0; i < 4; ++i)
        painter.drawLine(QPointF(15.5, 17.5 + i * 3.5), QPointF(i == 3 ? 23.5 : 27.5, 17.5 + i * 3.5));
    return pixmap;
}

} // namespace

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48})
        icon.addPixmap(drawIcon(size));
    return icon;
}

} // namespace tablornis
