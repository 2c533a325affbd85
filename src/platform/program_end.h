#pragma once

class QObject;

namespace tablornis {

// Ends the whole program at once: no further handler runs and nothing more
// is written (every setting is already on disk when it is written).
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    virtual void endProgram() = 0;
};

// Makes a termination signal (TERM, INT, HUP, QUIT) end the program through
// programEnd on the event loop of context's thread, so that a killed program
// leaves no office behind. A second signal runs the action given to
// onSecondSignal, which hurries the end; a third ends the process at once.
void endProgramOnSignals(ProgramEnd &programEnd, QObject *context);
// The action of a second signal; it runs in the signal handler, so it must
// be async-signal-safe.
void onSecondSignal(void (*action)());

} // namespace tablornis
