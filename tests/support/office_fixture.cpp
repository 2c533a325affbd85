#include "office_fixture.h"

#include <gtest/gtest.h>

namespace tablornis::testing {

OfficeProcess &sharedOffice()
{
    static OfficeProcess office(OfficeSetup::forThisCopy());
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
