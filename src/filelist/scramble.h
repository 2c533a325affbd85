#pragma once

#include <QString>

namespace tablornis {

// Shifts each character's 8-bit code by the code of the key character in
// turn (the key used cyclically), wrapping past 255 to 1. Yields to the event
// loop once per character. A text longer than 32766 characters fails.
QString ScrambleText(const QString &text, const QString &key);
// The reverse of ScrambleText with the same key.
QString UnscrambleText(const QString &text, const QString &key);

// The longest text the routines accept.
constexpr int maxScrambledLength = 32766;

} // namespace tablornis
