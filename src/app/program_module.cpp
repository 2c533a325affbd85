// The program proper, loaded by the launcher at run time.

#include "app/application.h"
#include "office/process_end.h"

extern "C" __attribute__((visibility("default"))) int tablornis_run(int argc, char **argv, const char *dataFolder)
{
    tablornis::leaveProcess(tablornis::runApplication(argc, argv, dataFolder));
}
