#pragma once

#include <QChar>
#include <QString>

namespace tablornis {

// The system's 8-bit code page is Windows-1252, a fixed table whatever the locale.

// The code of one character, 0 to 255; -1 when the code page cannot hold it.
int windows1252Code(QChar character);
// The code of one character, with "?" (63) for one the code page cannot hold.
int ansiCode(QChar character);
// The character of a code from 0 to 255.
QChar windows1252Character(int code);
// Whether every character of the text survives the code page.
bool fitsWindows1252(const QString &text);

} // namespace tablornis
