#pragma once

#include <QString>

namespace tablornis {

// Shifts each 8-bit code of the text (its UTF-8 bytes) by the code of the key
// byte in turn (the key used cyclically), wrapping past 255 to 1; the result
// holds one character per code. Yields to the event loop once per code. A
// text of more than 32766 codes fails.
QString ScrambleText(const QString &text, const QString &key);
// The reverse of ScrambleText with the same key.
QString UnscrambleText(const QString &text, const QString &key);

// The most codes the routines accept.
constexpr int maxScrambledLength = 32766;

} // namespace tablornis
