// The launcher. The program proper lives in a module that needs LibreOffice's
// libraries; where they cannot be loaded, the launcher is what tells the user
// that the office is required.

#include "platform/convert_command_line.h"
#include "presence/office_missing.h"

#include <dlfcn.h>
#include <linux/limits.h>
#include <string>
#include <unistd.h>

namespace {

std::string launcherFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    const std::string executable(path, static_cast<size_t>(length));
    return executable.substr(0, executable.rfind('/'));
}

struct ProgramFiles {
    std::string module;
    std::string dataFolder;
};

// In the build tree the module and the program's data lie beside the launcher;
// installed, they lie where the install put them, relative to the launcher.
ProgramFiles programFiles()
{
    const std::string folder = launcherFolder();
    const std::string moduleName = "/libtablornis-program.so";
    if (access((folder + moduleName).c_str(), F_OK) == 0)
        return {folder + moduleName, folder};
    return {folder + "/" TABLORNIS_MODULE_FOLDER + moduleName, folder + "/" TABLORNIS_DATA_FOLDER};
}

// The office's UNO libraries, loaded from its own folder, where each finds the
// office's private libraries it needs beside itself; the module's references to
// them are then met by these, so neither the module nor the launcher carries a
// search path of its own.
bool loadOfficeLibraries()
{
    for (const char *name : {"libuno_sal.so.3", "libuno_salhelpergcc3.so.3", "libuno_cppu.so.3",
                             "libuno_cppuhelpergcc3.so.3"}) {
        const std::string path = std::string(TABLORNIS_OFFICE_PROGRAM_FOLDER "/") + name;
        if (!dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (!tablornis::windowCanOpen(argc, argv))
        return 1;
    const ProgramFiles files = programFiles();
    if (loadOfficeLibraries()) {
        if (void *program = dlopen(files.module.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            using Run = int (*)(int, char **, const char *);
            if (auto run = reinterpret_cast<Run>(dlsym(program, "tablornis_run")))
                return run(argc, argv, files.dataFolder.c_str());
        }
    }
    return tablornis::runWithoutOffice(argc, argv, QString::fromLocal8Bit(dlerror()));
}
