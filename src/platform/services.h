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
    QString programFolder; // the folder of the executable, without a closing separator
};

} // namespace tablornis
