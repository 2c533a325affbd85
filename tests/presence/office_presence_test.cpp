/*
 * Checks what happens at start-up when the office is missing or present, and how a termination
 * signal ends the program. RecordingEnd counts program ends in place of a real exit. The exception
 * is the death test, where a real ProcessEnd must end the child process. The missing case is built
 * by pointing the office lookup at a path that does not exist.
 */
#include "platform/app_title.h"
#include "office/office_process.h"
#include "office/process_end.h"
#include "presence/office_presence.h"
#include "window/form1_fixture.h"

#include "build_config.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <csignal>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// The office setup of a machine without the office.
OfficeSetup absentOffice()
{
    // The variable is set only around forThisCopy, so this setup captures the missing path while
    // later setups see the normal lookup.
    qputenv("TABLORNIS_SOFFICE", "/nonexistent");
    OfficeSetup setup = OfficeSetup::forThisCopy();
    qunsetenv("TABLORNIS_SOFFICE");
    return setup;
}

const QString missingOfficeText =
    QStringLiteral("Error 214878392\r\n\r\n"
                   "OpenOffice is required to run this software. It is not installed on this computer.\r\r"
                   "Woud you like to open this site now?\r\n\r\n"
                   "(If you think this error is a mistake and you have OpenOffice installed, please email a "
                   "screenshot of this error message and a screenshot of the OpenOffice 'About' window to ")
    + QString::fromUtf8(build::supportEmail) + QStringLiteral(")");

TEST(OfficePresence, WithoutTheOfficeOffersTheDownloadPageAndEndsTheProgramWhateverTheAnswer)
{
    OfficeProcess office(absentOffice());
    ASSERT_FALSE(office.isInstalled());

    // Both answers must end the program exactly once, and only Yes opens the download page from
    // the build configuration.
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        ScriptedPrompts prompts;
        prompts.answer(answer);
        RecordingEnd programEnd;

        CheckOfficeInstalled(office, prompts, programEnd);

        ASSERT_EQ(prompts.shown.size(), 1u);
        const ShownPrompt &box = prompts.shown[0];
        EXPECT_EQ(box.text, missingOfficeText);
        EXPECT_EQ(box.text.split(QStringLiteral("\r\n")).size() + 1, 6); // with the CR CR break: seven lines
        EXPECT_EQ(box.caption, AppTitle());
        EXPECT_EQ(box.buttons, Buttons::YesNo);
        EXPECT_EQ(box.icon, Icon::None);
        const std::vector<QUrl> expectedPages =
            answer == Answer::Yes ? std::vector<QUrl>{QUrl(QString::fromUtf8(build::officeDownloadPage))}
                                  : std::vector<QUrl>{};
        EXPECT_EQ(prompts.openedUrls, expectedPages);
        EXPECT_EQ(programEnd.ends, 1);
    }
}

TEST(OfficePresence, WithTheOfficeShowsNothingAndLeavesItStartingInTheBackground)
{
    ScriptedPrompts prompts;
    RecordingEnd programEnd;

    // The check runs on the fixture's shared office, and afterwards the shared context answers, so
    // the check has started it.
    CheckOfficeInstalled(sharedOffice(), prompts, programEnd);

    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(programEnd.ends, 0);
    EXPECT_TRUE(sharedOfficeContext().is()); // the office started by the check answers
}

using StartDeathTest = Form1Test;

TEST_F(StartDeathTest, WithoutTheOfficeTheProgramEndsBeforeItsWindowIsShown)
{
    // The fast style forks the child directly instead of re-running the test binary, so the form
    // built below is the one used inside the child.
    GTEST_FLAG_SET(death_test_style, "fast");
    OfficeProcess office(absentOffice());
    ProcessEnd realEnd(office);
    Form1 form(Form1Services{prompts, errors, settings, office, realEnd, random, programFolder.path()});

    // The child must exit with code 0 through ProcessEnd during Form_Load; reaching the end of
    // this block without exiting fails the death test.
    EXPECT_EXIT(
        {
            form.Form_Load();
            form.showCentred();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ProgramEnd, ATerminationSignalEndsTheProgramFromTheEventLoop)
{
    RecordingEnd programEnd;
    QObject context;
    endProgramOnSignals(programEnd, &context);

    ASSERT_EQ(raise(SIGTERM), 0);
    // endProgramOnSignals defers the end, so the count is still zero right after raise; only event
    // processing, bounded here by ten seconds, delivers it.
    EXPECT_EQ(programEnd.ends, 0); // not inside the signal handler
    const QDeadlineTimer bound(10000);
    while (programEnd.ends == 0 && !bound.hasExpired())
        QCoreApplication::processEvents();
    EXPECT_EQ(programEnd.ends, 1);
}

} // namespace
