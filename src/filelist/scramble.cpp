#include "scramble.h"

#include "platform/failure.h"
#include "windows1252.h"

#include <QCoreApplication>

namespace tablornis {

namespace {

constexpr int wrap = 255; // not 256: code 0 never comes out

template <class Shift> QString transform(const QString &text, const QString &key, Shift shift)
{
    // The 16-bit counter of the original cannot step past a longer text.
    if (text.size() > maxScrambledLength)
        throw Failure(QStringLiteral("Overflow"));
    if (key.isEmpty())
        throw Failure(QStringLiteral("Invalid procedure call or argument"));
    QString result;
    result.reserve(text.size());
    qsizetype k = 0;
    for (QChar character : text) {
        QCoreApplication::processEvents();
        const int keyCode = ansiCode(key.at(k));
        k = (k + 1) % key.size();
        result.append(windows1252Character(shift(ansiCode(character), keyCode)));
    }
    return result;
}

} // namespace

QString ScrambleText(const QString &text, const QString &key)
{
    return transform(text, key, [](int code, int keyCode) {
        const int sum = code + keyCode;
        return sum > wrap ? sum - wrap : sum;
    });
}

QString UnscrambleText(const QString &text, const QString &key)
{
    return transform(text, key, [](int code, int keyCode) {
        const int difference = code - keyCode;
        return difference < 1 ? difference + wrap : difference;
    });
}

} // namespace tablornis
