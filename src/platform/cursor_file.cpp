#include "cursor_file.h"

#include "platform/failure.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

namespace tablornis {

namespace {

// The header of an icon or cursor file and its first image entry.
constexpr qsizetype headerSize = 6 + 16;
constexpr quint16 cursorType = 2;

} // namespace

QCursor loadCursorFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("File not found: %1").arg(path));
    const QByteArray header = file.peek(headerSize);
    QImageReader reader(&file);
    const QImage image = reader.read();
    if (image.isNull() || header.size() < headerSize)
        throw Failure(QStringLiteral("Invalid picture"));
    const auto word = [&](qsizetype at) { return qFromLittleEndian<quint16>(header.constData() + at); };
    if (word(2) != cursorType)
        return QCursor(QPixmap::fromImage(image)); // an icon points with its centre
    return QCursor(QPixmap::fromImage(image), word(10), word(12));
}

} // namespace tablornis
