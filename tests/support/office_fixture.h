#pragma once

#include "office/office_process.h"

#include <QString>
#include <QTemporaryDir>

namespace tablornis::testing {

// The real headless office shared by the tests of one test program. A test
// that needs it fails loudly when it cannot be started.
OfficeProcess &sharedOffice();
css::uno::Reference<css::uno::XComponentContext> sharedOfficeContext();

} // namespace tablornis::testing
