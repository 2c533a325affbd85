/*
 * Writes a minimal single-image cursor file byte by byte in little-endian order, for tests that
 * need a cursor with a chosen hot spot.
 */
#include "cursor_files.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <stdexcept>

namespace tablornis::testing {

namespace {

void put16(QByteArray &bytes, quint16 value)
{
    char data[2];
    qToLittleEndian(value, data);
    bytes.append(data, 2);
}

void put32(QByteArray &bytes, quint32 value)
{
    char data[4];
    qToLittleEndian(value, data);
    bytes.append(data, 4);
}

} // namespace

void writeCursorFile(const QString &path, int hotX, int hotY)
{
    constexpr int side = 32;
    constexpr quint32 pixelBytes = side * side * 4;
    constexpr quint32 maskBytes = side * side / 8;
    // The image size is the 40-byte bitmap header plus 4096 colour bytes and 128 mask bytes, 4264
    // in all.
    constexpr quint32 imageBytes = 40 + pixelBytes + maskBytes;

    QByteArray bytes;
    put16(bytes, 0); // reserved
    put16(bytes, 2); // a cursor
    put16(bytes, 1); // one image
    bytes.append(char(side)).append(char(side)).append(char(0)).append(char(0));
    put16(bytes, quint16(hotX));
    put16(bytes, quint16(hotY));
    put32(bytes, imageBytes);
    // The image data starts after the 6-byte file header and the single 16-byte directory entry.
    put32(bytes, 6 + 16);

    put32(bytes, 40); // the bitmap header
    put32(bytes, side);
    put32(bytes, side * 2); // colour rows and mask rows
    put16(bytes, 1);
    put16(bytes, 32);
    for (int i = 0; i < 6; ++i)
        put32(bytes, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            put32(bytes, (x > 8 && x < 24 && y > 8 && y < 24) ? 0xff000000u : 0u);
    bytes.append(QByteArray(maskBytes, '\0'));

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the cursor file");
}

} // namespace tablornis::testing
