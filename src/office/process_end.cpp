#include "process_end.h"

#include "office/office_process.h"
#include "office/office_setup.h"

#include <unistd.h>

namespace tablornis {

void ProcessEnd::endProgram()
{
    m_office.endInOrder();
    removeTemporaryCache();
    _exit(0);
}

} // namespace tablornis
