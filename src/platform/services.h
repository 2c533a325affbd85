#pragma once

#include "platform/pointer.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/trap.h"

#include <QString>

namespace tablornis {

// What the handlers of the main window work with, passed in so that tests
// can give their own.
struct WindowServices {
    Prompts &prompts;
    ErrorReporter &errors;
    SettingsStore &settings;
    PointerState &pointer;
    QString programFolder; // the program's data folder (beside the executable in the build tree), without a closing separator
};

} // namespace tablornis
