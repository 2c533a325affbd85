#include "windows1252.h"

#include <array>

namespace tablornis {

namespace {

// Codes 128 to 159. The five codes the table leaves free stand for the C1
// controls of the same number, so that every code comes back unchanged.
constexpr std::array<char16_t, 32> upperControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr int questionMark = 63;

} // namespace

int windows1252Code(QChar character)
{
    const char16_t unicode = character.unicode();
    for (std::size_t i = 0; i < upperControls.size(); ++i)
        if (upperControls[i] == unicode)
            return 128 + int(i);
    if (unicode < 128 || (unicode >= 160 && unicode <= 255))
        return unicode;
    return -1;
}

int ansiCode(QChar character)
{
    const int code = windows1252Code(character);
    return code < 0 ? questionMark : code;
}

QChar windows1252Character(int code)
{
    if (code >= 128 && code < 160)
        return QChar(upperControls[std::size_t(code - 128)]);
    return QChar(char16_t(code));
}

bool fitsWindows1252(const QString &text)
{
    for (QChar character : text)
        if (windows1252Code(character) < 0)
            return false;
    return true;
}

} // namespace tablornis
