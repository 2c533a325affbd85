#include "office_fixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace tablornis::testing {

OfficeProcess &sharedOffice()
{
    static OfficeProcess office([] {
        // The tests write and read their workbooks and documents with this
        // office, in their temporary folders; the files a test converts are
        // handed to it as to any other.
        OfficeSetup setup = OfficeSetup::forThisCopy();
        setup.sharedFolders = {QDir::tempPath()};
        return setup;
    }());
    return office;
}

css::uno::Reference<css::uno::XComponentContext> sharedOfficeContext()
{
    auto context = sharedOffice().connect(); // throws, and so fails the test, when there is no office
    if (!context.is())
        ADD_FAILURE() << "no office context";
    return context;
}

} // namespace tablornis::testing
