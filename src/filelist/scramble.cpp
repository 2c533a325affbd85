#include "scramble.h"

#include "platform/failure.h"

#include <QCoreApplication>

namespace tablornis {

namespace {

constexpr int wrap = 255; // not 256: code 0 never comes out

template <class Shift> QByteArray transform(const QByteArray &codes, const QString &key, Shift shift)
{
    // The 16-bit counter of the original cannot step past a longer text.
    if (codes.size() > maxScrambledLength)
        throw Failure(QStringLiteral("Overflow"));
    const QByteArray keyCodes = key.toUtf8();
    if (keyCodes.isEmpty())
        throw Failure(QStringLiteral("Invalid procedure call or argument"));
    QByteArray result;
    result.reserve(codes.size());
    qsizetype k = 0;
    for (const char code : codes) {
        QCoreApplication::processEvents();
        const int keyCode = static_cast<unsigned char>(keyCodes.at(k));
        k = (k + 1) % keyCodes.size();
        result.append(char(shift(static_cast<unsigned char>(code), keyCode)));
    }
    return result;
}

} // namespace

// The file system's code page is UTF-8, so a path's 8-bit codes are its UTF-8
// bytes: paths in every script come back whole.
QString ScrambleText(const QString &text, const QString &key)
{
    return QString::fromLatin1(transform(text.toUtf8(), key, [](int code, int keyCode) {
        const int sum = code + keyCode;
        return sum > wrap ? sum - wrap : sum;
    }));
}

QString UnscrambleText(const QString &text, const QString &key)
{
    return QString::fromUtf8(transform(text.toLatin1(), key, [](int code, int keyCode) {
        const int difference = code - keyCode;
        return difference < 1 ? difference + wrap : difference;
    }));
}

} // namespace tablornis
