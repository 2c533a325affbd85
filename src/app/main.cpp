// The launcher. The program proper lives in a module beside it that needs
// LibreOffice's libraries; where they cannot be loaded, the launcher is what
// tells the user that the office is required.

#include "platform/convert_command_line.h"
#include "presence/office_missing.h"

#include <dlfcn.h>
#include <linux/limits.h>
#include <string>
#include <unistd.h>

namespace {

std::string programFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    const std::string executable(path, static_cast<size_t>(length));
    return executable.substr(0, executable.rfind('/'));
}

} // namespace

int main(int argc, char **argv)
{
    if (!tablornis::windowCanOpen(argc, argv))
        return 1;
    const std::string module = programFolder() + "/libtablornis-program.so";
    if (void *program = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        if (auto run = reinterpret_cast<int (*)(int, char **)>(dlsym(program, "tablornis_run")))
            return run(argc, argv);
    }
    return tablornis::runWithoutOffice(argc, argv, QString::fromLocal8Bit(dlerror()));
}
