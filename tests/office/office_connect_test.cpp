#include "office/office_process.h"
#include "support/workbooks.h"
#include "support/zip_workbooks.h"

#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace tablornis;

namespace {

// An office of its own for one test, its profile in the folder.
OfficeSetup setupIn(const QTemporaryDir &folder, const char *name)
{
    OfficeSetup setup = OfficeSetup::forThisCopy();
    setup.profileDir = folder.filePath(QStringLiteral("office"));
    setup.pipeName = QStringLiteral("tablornis-%1-test-%2").arg(QLatin1String(name)).arg(getpid());
    setup.sharedFolders = {folder.path()}; // the tests' workbooks stand there, beside the profile
    return setup;
}

// An office that took the connection and then hangs (as one that crashed in
// its own crash handler does) is ended, and a new one answers instead.
TEST(OfficeConnect, AnOfficeThatTakesTheConnectionButNeverAnswersIsReplaced)
{
    QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());
    OfficeSetup setup = setupIn(profile, "connect");
    setup.connectBound = std::chrono::minutes(2);
    setup.answerBound = std::chrono::seconds(5);
    OfficeProcess office(setup);
    ASSERT_TRUE(office.connect().is());
    const pid_t hung = office.processGroup();
    const int hungHandle = static_cast<int>(syscall(SYS_pidfd_open, hung, 0));
    ASSERT_GE(hungHandle, 0);
    // Stopped, it still takes connections on its pipe, but answers none.
    ASSERT_EQ(::killpg(hung, SIGSTOP), 0);

    const auto context = office.connect();

    ASSERT_TRUE(context.is());
    EXPECT_TRUE(context->getServiceManager().is());
    EXPECT_NE(office.processGroup(), hung);
    pollfd ended{hungHandle, POLLIN, 0};
    EXPECT_EQ(poll(&ended, 1, 0), 1) << "the hung office was left running";
    close(hungHandle);
}

// An office that broke off the connection (over a text it cannot send, here)
// goes on running; this process keeps stand-ins for its objects, which every
// new connection to it is handed. A fresh office answers instead.
TEST(OfficeConnect, AnOfficeThatBrokeOffTheConnectionIsReplaced)
{
    QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());
    OfficeProcess office(setupIn(profile, "broken"));
    const auto broken = office.connect();
    const pid_t first = office.processGroup();
    const QString book = profile.filePath(QStringLiteral("surrogates.xlsx"));
    ASSERT_TRUE(tablornis::testing::writeUnpairedSurrogatesWorkbook(book));
    EXPECT_THROW(tablornis::testing::readWorkbook(broken, book), css::lang::DisposedException);
    ASSERT_EQ(office.processGroup(), first) << "the office went on running";

    const auto context = office.connect();

    ASSERT_TRUE(context.is());
    EXPECT_TRUE(context->getServiceManager().is());
    EXPECT_NE(office.processGroup(), first);
}

} // namespace
