/*
 * Entry point: returns the result of runApplication as the exit code.
 */
#include "shell/application.h"

int main(int argc, char **argv)
{
    return tablornis::runApplication(argc, argv);
}
