// The program proper, loaded by the launcher at run time.

#include "app/application.h"

extern "C" __attribute__((visibility("default"))) int tablornis_run(int argc, char **argv, const char *dataFolder)
{
    return tablornis::runApplication(argc, argv, dataFolder);
}
