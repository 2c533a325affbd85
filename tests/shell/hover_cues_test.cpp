#include "shell/hover_cues.h"

#include "shell/stand_in_window.h"
#include "shell/window_pointer.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

struct Cue {
    const char *control;
    Pointer wanted;
};

const Cue cues[] = {
    {"PushButton1", Pointer::Hand},   {"PushButton2", Pointer::Hand}, {"PushButton3", Pointer::Hand},
    {"PushButton4", Pointer::Hand},   {"PushButton8", Pointer::Hand}, {"PushButton9", Pointer::Hand},
    {"Form1", Pointer::Default},      {"Frame2", Pointer::Default},   {"Frame3", Pointer::Default},
    {"Frame4", Pointer::Default},     {"Text1", Pointer::Default},
};

// A point on the control itself, not on a control inside it.
QPoint ownPoint(const QWidget &control)
{
    // The 3-pixel inset keeps the point off the border, and the first point with no child under it
    // is taken; a control fully covered by children throws, so the test fails instead of hovering
    // the wrong widget.
    for (int y = 3; y < control.height() - 3; ++y)
        for (int x = 3; x < control.width() - 3; ++x)
            if (!control.childAt(x, y))
                return {x, y};
    throw std::logic_error("no free point on " + control.objectName().toStdString());
}

class HoverCuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallHoverCues(window, pointer);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Over the control itself, where its own cue applies.
    void moveOver(const char *name)
    {
        const QWidget &control = window.control(QLatin1String(name));
        // mouseMove takes window coordinates, so the control-local point is mapped up through any
        // nested frames.
        QTest::mouseMove(window.windowHandle(), control.mapTo(&window, ownPoint(control)));
    }
    // Over the middle of the control, whatever is inside it.
    void moveOnto(const char *name)
    {
        const QWidget &control = window.control(QLatin1String(name));
        QTest::mouseMove(window.windowHandle(), control.mapTo(&window, control.rect().center()));
    }

    StandInWindow window;
    WindowPointer pointer{window};
};

TEST_F(HoverCuesTest, EveryControlOfTheTableSetsItsPointer)
{
    for (const Cue &cue : cues) {
        // Starting from the opposite pointer makes a missing cue show up as a mismatch.
        pointer.setPointer(cue.wanted == Pointer::Hand ? Pointer::Default : Pointer::Hand);
        moveOver(cue.control);
        EXPECT_EQ(pointer.pointer(), cue.wanted) << cue.control;
    }
}

TEST_F(HoverCuesTest, HandOverStartConvertingThenArrowOverSaveOption)
{
    moveOver("Form1");
    EXPECT_EQ(pointer.pointer(), Pointer::Default);
    moveOver("PushButton2");
    EXPECT_EQ(pointer.pointer(), Pointer::Hand);
    moveOver("Frame3");
    EXPECT_EQ(pointer.pointer(), Pointer::Default);
}

TEST_F(HoverCuesTest, ControlsWithoutACueLeaveThePointerAlone)
{
    // These controls have no cue, so a preset Hand must survive hovering over their centres.
    for (const char *control : {"Option2", "Option5", "ProgressBar1", "ListView1"}) {
        pointer.setPointer(Pointer::Hand);
        moveOnto(control);
        EXPECT_EQ(pointer.pointer(), Pointer::Hand) << control;
    }
}

TEST_F(HoverCuesTest, BusyStaysBusyEverywhere)
{
    pointer.setPointer(Pointer::Busy);
    for (const Cue &cue : cues) {
        moveOver(cue.control);
        EXPECT_EQ(pointer.pointer(), Pointer::Busy) << cue.control;
        EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor) << cue.control;
    }
}

TEST_F(HoverCuesTest, WithoutTheHandImageTheHandLooksLikeTheArrow)
{
    moveOver("PushButton1");

    EXPECT_EQ(pointer.pointer(), Pointer::Hand);
    // Without a loaded hand image, the Hand pointer is still reported but drawn as the plain
    // arrow.
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(HoverCuesTest, WithTheHandImageButtonsShowIt)
{
    pointer.setHandImage(LoadCursorFile(QStringLiteral(TABLORNIS_PROGRAM_DIR "/HAND-M.CUR")));

    moveOver("PushButton9");
    EXPECT_EQ(window.cursor().shape(), Qt::BitmapCursor);
    // The hot spot (11, 1) comes from the cursor file, and the button itself carries the bitmap
    // cursor too.
    EXPECT_EQ(window.cursor().hotSpot(), QPoint(11, 1));
    EXPECT_EQ(window.control(QStringLiteral("PushButton9")).cursor().shape(), Qt::BitmapCursor);

    moveOver("Frame2");
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
}

} // namespace
