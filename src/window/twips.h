#pragma once

#include <QtMath>

namespace tablornis {

// Positions and sizes are designed in twips, 15 to the pixel.
inline int twips(int value)
{
    return qRound(value / 15.0);
}

} // namespace tablornis
