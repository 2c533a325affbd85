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

} // namespace tablornis
