// Draws the program's pictures: the hand pointer "HAND-M.CUR" and the drag
// pointer "drag.ico" for the program folder, and the program icon in the
// sizes a desktop asks for.
//
//   tablornis-draw-art PROGRAM_FOLDER ICON_FOLDER

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

QImage canvas(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A white pointing hand with a black outline, index finger up. Its tip is
// the hot spot.
constexpr QPoint handHotSpot(11, 1);

QImage drawHand()
{
    QImage image = canvas(32);
    QPainter p(&image);
    // drawn on whole pixels, without smoothing, to stay crisp at its one size

    const auto rounded = [](const QRectF &rect, qreal radius) {
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        return path;
    };
    QPainterPath hand = rounded(QRectF(9, 1, 5, 18), 2.5); // index finger
    hand = hand.united(rounded(QRectF(14, 8, 4, 11), 2));  // middle finger
    hand = hand.united(rounded(QRectF(18, 9, 4, 10), 2));  // ring finger
    hand = hand.united(rounded(QRectF(22, 11, 4, 8), 2));  // little finger
    hand = hand.united(rounded(QRectF(9, 15, 17, 14), 4)); // palm
    QPainterPath knuckles;
    knuckles.addRect(QRectF(9, 15, 17, 5));
    hand = hand.united(knuckles);
    hand = hand.united(QTransform().translate(9, 24).rotate(-40).map(rounded(QRectF(-2, -8, 4, 10), 2))); // thumb

    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    // the creases between the fingers
    p.drawLine(QPoint(14, 11), QPoint(14, 17));
    p.drawLine(QPoint(18, 11), QPoint(18, 17));
    p.drawLine(QPoint(22, 13), QPoint(22, 17));
    return image;
}

// The outline of a page whose top right corner is folded down by fold.
QPainterPath foldedPage(const QRectF &page, qreal fold)
{
    QPainterPath path;
    path.moveTo(page.topLeft());
    path.lineTo(page.right() - fold, page.top());
    path.lineTo(page.right(), page.top() + fold);
    path.lineTo(page.bottomRight());
    path.lineTo(page.bottomLeft());
    path.closeSubpath();
    return path;
}

// A straight arrow along line, its head at the line's end (and at its start
// too when both), head long and twice halfWidth wide.
void drawArrow(QPainter &p, const QColor &colour, qreal width, const QLineF &line, qreal head, qreal halfWidth, bool both)
{
    const QLineF along = line.unitVector();
    const QPointF step = along.p2() - along.p1();
    const QPointF across(-step.y(), step.x());
    const auto headAt = [&](QPointF tip, QPointF back) {
        const QPointF base = tip - back * head;
        return QPolygonF({base + across * halfWidth, tip, base - across * halfWidth});
    };
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(both ? line.p1() + step * head : line.p1(), line.p2() - step * head);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(headAt(line.p2(), step));
    if (both)
        p.drawPolygon(headAt(line.p1(), -step));
}

// A page with a folded corner and a blue double arrow: a list entry on the move.
QImage drawDragPointer()
{
    QImage image = canvas(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(QPen(QColor(60, 64, 72), 1.0));
    p.setBrush(Qt::white);
    p.drawPath(foldedPage(QRectF(5.5, 2.5, 18, 25), 6));
    p.drawPolyline(QPolygonF({QPointF(17.5, 2.5), QPointF(17.5, 8.5), QPointF(23.5, 8.5)}));
    p.setPen(QPen(QColor(150, 156, 166), 1.0));
    for (qreal y : {12.5, 16.5, 20.5})
        p.drawLine(QPointF(8.5, y), QPointF(20.5, y));

    drawArrow(p, QColor(37, 99, 235), 2.0, QLineF(26, 11, 26, 32), 5, 4, true);
    return image;
}

// The program icon, drawn on a 256 grid and scaled: a spreadsheet behind a
// text page, with an arrow from the one to the other.
QImage drawIcon(int size)
{
    QImage image = canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);

    const QColor green(33, 128, 74);
    const QColor blue(37, 99, 235);
    const QColor ink(55, 65, 81);

    // the spreadsheet: header row and a grid
    const QRectF sheet(12, 20, 150, 176);
    p.setPen(QPen(green.darker(120), 8));
    p.setBrush(Qt::white);
    p.drawRoundedRect(sheet, 14, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawRoundedRect(QRectF(sheet.left() + 4, sheet.top() + 4, sheet.width() - 8, 34), 10, 10);
    p.setPen(QPen(green, 6));
    for (qreal x = sheet.left() + 50; x < sheet.right() - 10; x += 46)
        p.drawLine(QPointF(x, sheet.top() + 38), QPointF(x, sheet.bottom() - 4));
    for (qreal y = sheet.top() + 74; y < sheet.bottom() - 10; y += 36)
        p.drawLine(QPointF(sheet.left() + 4, y), QPointF(sheet.right() - 4, y));

    // the text page with a folded corner
    const QRectF page(98, 60, 142, 184);
    QLinearGradient paper(page.topLeft(), page.bottomRight());
    paper.setColorAt(0, Qt::white);
    paper.setColorAt(1, QColor(232, 238, 250));
    p.setPen(QPen(blue.darker(130), 8, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(paper);
    p.drawPath(foldedPage(page, 44));
    p.setBrush(QColor(200, 214, 245));
    p.drawPolygon(QPolygonF({QPointF(196, 60), QPointF(196, 104), QPointF(240, 104)}));
    p.setPen(QPen(ink, 10, Qt::SolidLine, Qt::RoundCap));
    for (int row = 0; row < 4; ++row) {
        const qreal y = 122 + row * 22;
        p.drawLine(QPointF(122, y), QPointF(row % 2 ? 190 : 214, y));
    }

    // the arrow from sheet to page
    drawArrow(p, QColor(234, 120, 16), 18, QLineF(40, 216, 130, 216), 46, 30, false);
    return image;
}

QByteArray icoBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    if (!writer.write(image))
        qFatal("cannot write an icon: %s", qPrintable(writer.errorString()));
    return bytes;
}

void putWord(QByteArray &bytes, int offset, int value)
{
    bytes[offset] = char(value & 0xff);
    bytes[offset + 1] = char((value >> 8) & 0xff);
}

// A cursor file is an icon file of type 2 whose one directory entry holds the
// hot spot where an icon keeps its planes and bit count.
QByteArray curBytes(const QImage &image, QPoint hotSpot)
{
    QByteArray bytes = icoBytes(image);
    putWord(bytes, 2, 2);
    putWord(bytes, 6 + 4, hotSpot.x());
    putWord(bytes, 6 + 6, hotSpot.y());
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
}

void writePng(const QString &path, const QImage &image)
{
    if (!image.save(path, "PNG"))
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: tablornis-draw-art PROGRAM_FOLDER ICON_FOLDER\n", stderr);
        return 2;
    }
    const QDir programFolder(QString::fromLocal8Bit(argv[1]));
    const QDir iconFolder(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(programFolder.path());
    QDir().mkpath(iconFolder.path());

    writeFile(programFolder.filePath(QStringLiteral("HAND-M.CUR")), curBytes(drawHand(), handHotSpot));
    writeFile(programFolder.filePath(QStringLiteral("drag.ico")), icoBytes(drawDragPointer()));
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        writePng(iconFolder.filePath(QStringLiteral("tablornis-%1.png").arg(size)), drawIcon(size));
    return 0;
}
