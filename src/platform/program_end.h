#pragma once

namespace tablornis {

class OfficeProcess;

// Ends the whole program at once: no further handler runs and nothing more
// is written (every setting is already on disk when it is written).
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    virtual void endProgram() = 0;
};

// Ends the private office this program started, then leaves the process.
class ProcessEnd : public ProgramEnd {
public:
    explicit ProcessEnd(OfficeProcess &office) : m_office(office) {}
    [[noreturn]] void endProgram() override;

private:
    OfficeProcess &m_office;
};

// Makes termination signals (TERM, INT, HUP, QUIT) end the office first too,
// so that a killed program leaves no office behind.
void endOfficeOnSignals(OfficeProcess &office);

} // namespace tablornis
