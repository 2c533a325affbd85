#pragma once

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace tablornis {

// The exit status of a conversion that this machine cannot do (no office, or
// none can be started, no output folder to write, a full disk): EX_TEMPFAIL
// of sysexits.h, which schedulers and mail systems take for "try again later,
// or elsewhere". A file's own fault (1) would fail anywhere.
inline constexpr int machineCannotConvertStatus = 75;

// Whether the arguments are for the command line (any option: --convert,
// --help, --version, or one it will refuse) rather than for the window, which
// takes plain paths only. Header-only: the launcher asks it too, without the
// program's libraries.
inline bool isConvertCommand(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-' && argv[i][1] != '\0')
            return true;
    return false;
}

// Whether the window has somewhere to show: a display, or a platform chosen
// for Qt by hand (offscreen, ...).
inline bool hasDisplay()
{
    for (const char *variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char *value = std::getenv(variable); value && *value)
            return true;
    return false;
}

// Before anything of the window starts: without a display the window cannot
// open, and says so in one line instead. Returns false then.
inline bool windowCanOpen(int argc, char **argv)
{
    if (isConvertCommand(argc, argv) || hasDisplay())
        return true;
    std::fprintf(stderr, "tablornis: there is no display to show the window on (DISPLAY is not set); "
                         "to convert without a window, see tablornis --help\n");
    return false;
}

} // namespace tablornis
