#pragma once

namespace tablornis {

// "tablornis --convert ...": the batch conversion without a window and
// without the settings store. Returns the exit status.
int runConvertCommand(int argc, char **argv);

} // namespace tablornis
