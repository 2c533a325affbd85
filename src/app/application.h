#pragma once

namespace tablornis {

// Runs the program: the main window and its event loop, or the command line.
// `dataFolder` holds the program's skin, pointers and samples.
int runApplication(int argc, char **argv, const char *dataFolder);

} // namespace tablornis
