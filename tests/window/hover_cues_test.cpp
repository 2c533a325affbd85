/*
 * Moves the real mouse pointer over the shown main window and checks which pointer the window
 * records for each control: a hand over the listed buttons, the default arrow over the form, the
 * frames and the folder field, no change over options and the progress bar, and no change at all
 * while busy. The fixture shows the window without calling start(), and the program folder holds
 * no cursor file, so the hand looks like the arrow. Controls are found by object name, and the
 * pointer is moved onto a point owned by the control itself so that its own cue applies rather
 * than a child's.
 */
#include "window/form1_fixture.h"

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

// Each entry pairs an object name with the pointer that hovering over it must set.
const Cue cues[] = {
    {"PushButton1", Pointer::Hand},   {"PushButton2", Pointer::Hand}, {"PushButton3", Pointer::Hand},
    {"PushButton4", Pointer::Hand},   {"PushButton8", Pointer::Hand}, {"PushButton9", Pointer::Hand},
    {"Form1", Pointer::Default},      {"Frame2", Pointer::Default},   {"Frame3", Pointer::Default},
    {"Frame4", Pointer::Default},     {"Text1", Pointer::Default},
};

// A point on the control itself, not on a control inside it.
QPoint ownPoint(const QWidget &control)
{
    // Scans row by row from 3 pixels inside each edge and returns the first point that has no
    // child widget on it.
    for (int y = 3; y < control.height() - 3; ++y)
        for (int x = 3; x < control.width() - 3; ++x)
            if (!control.childAt(x, y))
                return {x, y};
    // A control fully covered by its children cannot be hovered this way, so the test fails loudly
    // instead of moving to a wrong place.
    throw std::logic_error("no free point on " + control.objectName().toStdString());
}

// The main window, shown, with the pointer moved over its controls.
class HoverCuesTest : public Form1Test {
protected:
    void SetUp() override
    {
        Form1Test::SetUp();
        create().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QWidget &control(const char *name)
    {
        const QString wanted = QLatin1String(name);
        // The window itself is matched by its own object name, because findChild searches only its
        // children.
        QWidget *found = wanted == window->objectName() ? window.get() : window->findChild<QWidget *>(wanted);
        if (!found)
            throw std::logic_error("no control " + wanted.toStdString());
        return *found;
    }
    Pointer pointer() const { return window->pointer(); }

    // Over the control itself, where its own cue applies.
    void moveOver(const char *name)
    {
        const QWidget &over = control(name);
        // The point is mapped into window coordinates because the mouse is moved on the window's
        // native handle.
        QTest::mouseMove(window->windowHandle(), over.mapTo(window.get(), ownPoint(over)));
    }
    // Over the middle of the control, whatever is inside it.
    void moveOnto(const char *name)
    {
        const QWidget &over = control(name);
        QTest::mouseMove(window->windowHandle(), over.mapTo(window.get(), over.rect().center()));
    }
};

TEST_F(HoverCuesTest, EveryControlOfTheTableSetsItsPointer)
{
    for (const Cue &cue : cues) {
        // The pointer is first set to the opposite cue, so each check proves the hover changed it
        // rather than it staying from before.
        window->setPointer(cue.wanted == Pointer::Hand ? Pointer::Default : Pointer::Hand);
        moveOver(cue.control);
        EXPECT_EQ(pointer(), cue.wanted) << cue.control;
    }
}

TEST_F(HoverCuesTest, HandOverStartConvertingThenArrowOverSaveOption)
{
    moveOver("Form1");
    EXPECT_EQ(pointer(), Pointer::Default);
    moveOver("PushButton2");
    EXPECT_EQ(pointer(), Pointer::Hand);
    moveOver("Frame3");
    EXPECT_EQ(pointer(), Pointer::Default);
}

TEST_F(HoverCuesTest, ControlsWithoutACueLeaveThePointerAlone)
{
    for (const char *control : {"Option2", "Option5", "ProgressBar1"}) {
        // Hand is set first, and these controls must leave it as it is.
        window->setPointer(Pointer::Hand);
        moveOnto(control);
        EXPECT_EQ(pointer(), Pointer::Hand) << control;
    }
}

TEST_F(HoverCuesTest, BusyStaysBusyEverywhere)
{
    window->setPointer(Pointer::Busy);
    for (const Cue &cue : cues) {
        moveOver(cue.control);
        EXPECT_EQ(pointer(), Pointer::Busy) << cue.control;
        // The cursor shape must also stay the wait cursor, not only the recorded pointer.
        EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor) << cue.control;
    }
}

TEST_F(HoverCuesTest, WithoutTheHandImageTheHandLooksLikeTheArrow)
{
    moveOver("PushButton1");

    EXPECT_EQ(pointer(), Pointer::Hand);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

} // namespace
