#pragma once

namespace tablornis {

// Runs the program: the main window and its event loop.
int runApplication(int argc, char **argv);

} // namespace tablornis
