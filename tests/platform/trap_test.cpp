/*
 * Checks how a trapped failure reaches the user and how a Trap carries on after it. ErrorBox is
 * tested through ScriptedPrompts, which records each prompt shown. The Trap tests use
 * CollectingReporter so that every report can be read back in order.
 */
#include "platform/error_box.h"
#include "support/collecting_reporter.h"
#include "support/scripted_prompts.h"

#include "build_config.h"

#include <gtest/gtest.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

const QString location = QStringLiteral("Quenlora2021/08/31.Form1.PushButton3_Click");

TEST(ErrorBox, ShowsTheExactTextTitleIconAndButton)
{
    ScriptedPrompts prompts;
    ErrorBox box(prompts);
    Trap trap(box, location);
    trap.step(104, [] { throw Failure(QStringLiteral("Permission denied")); });

    ASSERT_EQ(prompts.shown.size(), 1u);
    const ShownPrompt &shown = prompts.shown[0];
    // The expected text is the description, then CR LF, then the location and line, then two bare
    // CRs, then the support request ending in the configured support address.
    EXPECT_EQ(shown.text, QStringLiteral("Permission denied\r\nin Quenlora2021/08/31.Form1.PushButton3_Click at line 104\r\r"
                                         "Please email screenshot of this message to ")
                              + QString::fromUtf8(build::supportEmail));
    EXPECT_EQ(shown.caption, QStringLiteral("Application Error"));
    EXPECT_EQ(shown.icon, Icon::Warning);
    EXPECT_EQ(shown.buttons, Buttons::Ok);
}

TEST(ErrorBox, EmptyDescriptionLeavesTheFirstLineEmpty)
{
    // With no description, the text starts straight away with the CR LF before "in ".
    EXPECT_TRUE(errorBoxText(location, QString(), 100).startsWith(QStringLiteral("\r\nin ")));
}

TEST(Trap, ResumesWithTheNextStepAndReportsEachFailureWithItsLine)
{
    CollectingReporter reporter;
    Trap trap(reporter, location);
    std::vector<int> ran;
    // A standard exception is trapped as well as Failure, its message becomes the description, and
    // the next step still runs.
    trap.step(100, [&] { throw std::runtime_error("first"); });
    trap.step(102, [&] { ran.push_back(102); });
    trap.step(104, [&] { throw Failure(QStringLiteral("second")); });
    trap.step(106, [&] { ran.push_back(106); });

    EXPECT_EQ(ran, (std::vector<int>{102, 106}));
    ASSERT_EQ(reporter.lines(), (std::vector<int>{100, 104}));
    EXPECT_EQ(reporter.reports[0].description, QStringLiteral("first"));
    EXPECT_EQ(reporter.reports[1].description, QStringLiteral("second"));
    EXPECT_EQ(reporter.reports[1].location, location);
}

TEST(Trap, FailedTestEntersTheGuardedBranchButAnExitOnlyBranchCountsAsEmpty)
{
    CollectingReporter reporter;
    Trap trap(reporter, location);
    const auto failing = []() -> bool { throw Failure(QStringLiteral("test failed")); };
    EXPECT_TRUE(trap.test(102, failing));
    EXPECT_FALSE(trap.leaveIf(102, failing));
    EXPECT_FALSE(trap.test(102, [] { return false; }));
    EXPECT_TRUE(trap.leaveIf(102, [] { return true; }));
    EXPECT_EQ(reporter.lines(), (std::vector<int>{102, 102}));
}

} // namespace
