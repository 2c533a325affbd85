/*
 * Keeps the main window's cursor in step with a pointer state, and loads cursor images from files.
 * WindowPointer records the wanted Pointer and an optional hand cursor; construction, setPointer
 * and setHandImage each end in show, which sets the matching cursor on the window. LoadCursorFile
 * reads the image through QImageReader and takes the hot spot from the file's header when it is a
 * cursor file.
 */
#include "window_pointer.h"

#include "platform/failure.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>
#include <QtEndian>

namespace tablornis {

namespace {

// A cursor file is an icon file of type 2 whose first directory entry keeps
// the hot spot in place of an icon's planes and bit count.
QPoint cursorHotSpot(const QString &path, const QSize &size)
{
    QFile file(path);
    // An unreadable file leaves head empty, and the size check below rejects it before word reads
    // any byte.
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(14) : QByteArray();
    const auto word = [&head](int offset) { return int(qFromLittleEndian<quint16>(head.constData() + offset)); };
    // Words at 0, 2 and 4 are the reserved zero, the type and the entry count; the first entry
    // follows the six-byte header, so its hot spot sits at 10 and 12.
    if (head.size() < 14 || word(0) != 0 || word(2) != 2 || word(4) < 1)
        return {-1, -1};
    const QPoint hotSpot(word(10), word(12));
    // A hot spot outside the image becomes (-1, -1), which QCursor takes as the image's centre.
    return QRect(QPoint(0, 0), size).contains(hotSpot) ? hotSpot : QPoint(-1, -1);
}

} // namespace

WindowPointer::WindowPointer(QWidget &window) : m_window(window)
{
    show();
}

void WindowPointer::setPointer(Pointer pointer)
{
    m_pointer = pointer;
    show();
}

void WindowPointer::setHandImage(const QCursor &hand)
{
    m_hand = hand;
    show();
}

void WindowPointer::show()
{
    switch (m_pointer) {
    case Pointer::Busy:
        m_window.setCursor(Qt::WaitCursor);
        return;
    case Pointer::Hand:
        // Until setHandImage has given a hand, the Hand state shows the arrow.
        m_window.setCursor(m_hand.value_or(QCursor(Qt::ArrowCursor)));
        return;
    case Pointer::Default:
        m_window.setCursor(Qt::ArrowCursor);
        return;
    }
}

QCursor LoadCursorFile(const QString &path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        throw Failure(QStringLiteral("Cannot load the pointer image %1: %2").arg(path, reader.errorString()));
    const QPoint hotSpot = cursorHotSpot(path, image.size());
    return QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
}

} // namespace tablornis
