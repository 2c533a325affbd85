#pragma once

namespace tablornis {

// Whether the command line asks for the batch conversion (or its help)
// rather than the window.
bool isConvertCommand(int argc, char **argv);

// "tablornis --convert ...": the batch conversion without a window and
// without the settings store. Returns the exit status.
int runConvertCommand(int argc, char **argv);

} // namespace tablornis
