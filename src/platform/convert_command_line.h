#pragma once

#include <cstring>

namespace tablornis {

// Whether the command line asks for the batch conversion (or its help)
// rather than the window. Header-only: the launcher asks it too, without the
// program's libraries.
inline bool isConvertCommand(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--convert") == 0 || std::strcmp(argv[i], "--help") == 0)
            return true;
    return false;
}

} // namespace tablornis
