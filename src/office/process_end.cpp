#include "process_end.h"

#include "office/office_process.h"
#include "office/office_setup.h"
#include "office/uno_runtime.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace tablornis {

namespace {

// A forked child (a death test's) leaves its parent's files alone.
const pid_t startingProcess = getpid();

} // namespace

void ProcessEnd::endProgram()
{
    m_office.close();
    leaveProcess(0);
}

void leaveProcess(int status)
{
    OfficeProcess::endEveryOffice();
    closeOfficeBridges();
    const bool forked = getpid() != startingProcess;
    if (!forked)
        removeTemporaryCache();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
#ifdef __SANITIZE_ADDRESS__
    // The leak check that would have run at exit.
    if (!forked)
        __lsan_do_leak_check();
#endif
    _exit(status);
}

} // namespace tablornis
