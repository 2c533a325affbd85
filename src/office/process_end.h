#pragma once

#include "platform/program_end.h"

namespace tablornis {

class OfficeProcess;

// Ends the office this program started, then leaves the process.
class ProcessEnd : public ProgramEnd {
public:
    explicit ProcessEnd(OfficeProcess &office) : m_office(office) {}
    [[noreturn]] void endProgram() override;

private:
    OfficeProcess &m_office;
};

// How every program of ours ends once it has used the office: every office
// still here is ended and the bridges to them are closed, our output is
// flushed, and the process leaves without the static objects' end and the
// exit handlers, where the office's libraries tear down what a bridge
// thread may still be using.
[[noreturn]] void leaveProcess(int status);

} // namespace tablornis
