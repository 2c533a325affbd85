#include "process_end.h"

#include "office/office_process.h"

#include <unistd.h>

namespace tablornis {

void ProcessEnd::endProgram()
{
    m_office.endInOrder();
    _exit(0);
}

} // namespace tablornis
