/*
 * Tests keyboard use of the main window with the shipped skin applied: the tab order, a visible
 * focus mark on every control that takes focus, and the layout of the list's column and the browse
 * button. SetUp copies the skin file into the program folder before start(), then shows and
 * activates the window, since focus and key events need an active window. TearDown clears the
 * application style sheet so the skin does not carry into later tests.
 */
#include "window/form1_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// The shipped skin on a shown, active main window.
class KeyboardTest : public Form1Test {
protected:
    void SetUp() override
    {
        Form1Test::SetUp();
        ASSERT_TRUE(QDir().mkpath(programFolder.path() + QStringLiteral("/x")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TABLORNIS_PROGRAM_DIR "/x/o.cjs"), programFolder.path() + QStringLiteral("/x/o.cjs")));
        start();
        window->showCentred();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override { qApp->setStyleSheet(QString()); }

    QString focused() const
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("<none>");
    }
};

TEST_F(KeyboardTest, TabFollowsTheReadingOrderOfTheWindow)
{
    window->ListView1->setFocus();
    QStringList order{focused()};
    // Tab is pressed at most 20 times, and the loop stops when focus comes back to the list, so
    // the order holds one full cycle; a cycle longer than 20 controls would be cut off.
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (focused() == order.front())
            break;
        order << focused();
    }
    // Combo1 sits between Option1 and Option4, and PushButton2 ends the cycle before focus returns
    // to ListView1.
    EXPECT_EQ(order, (QStringList{"ListView1", "PushButton1", "PushButton4", "PushButton8", "PushButton9", "Option1",
                                  "Combo1", "Option4", "Text1", "PushButton3", "PushButton2"}));
}

// The control's own picture with and without the focus: the mark must show
// as more than a line of changed pixels.
TEST_F(KeyboardTest, EveryControlThatTakesTheKeyboardShowsAClearFocusMark)
{
    // One row is added so the list is not empty when it is grabbed.
    window->ListView1->append(QStringLiteral("/data/book.ods"));
    for (QWidget *control : std::initializer_list<QWidget *>{window->ListView1, window->PushButton1, window->PushButton4,
                                                             window->PushButton8, window->PushButton9, window->Option1,
                                                             window->Combo1, window->Option4, window->Text1, window->PushButton3,
                                                             window->PushButton2}) {
        // Focus moves to the window first, so each control is grabbed once without focus.
        window->setFocus();
        const QImage unfocused = control->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus()) << qPrintable(control->objectName());
        const QImage withFocus = control->grab().toImage();
        ASSERT_EQ(unfocused.size(), withFocus.size());
        int changed = 0;
        for (int y = 0; y < unfocused.height(); ++y)
            for (int x = 0; x < unfocused.width(); ++x)
                changed += unfocused.pixel(x, y) != withFocus.pixel(x, y);
        // The threshold is the control's perimeter, so a 75 by 25 button needs 2 × (75 + 25) = 200
        // changed pixels, as many as a one-pixel outline around the whole control.
        const int perimeter = 2 * (control->width() + control->height());
        EXPECT_GE(changed, perimeter) << qPrintable(control->objectName()) << ": " << changed << " pixels";
    }
}

TEST_F(KeyboardTest, TheListsColumnFillsItsWidthAndTheBrowseButtonSitsOnTheFieldsLine)
{
    QTableView &list = *window->ListView1;
    // The single column must exactly fill the visible part of the list, both without and with a
    // vertical scroll bar.
    const auto fills = [&] { return list.columnWidth(0) == list.viewport()->width(); };
    EXPECT_TRUE(fills()) << list.columnWidth(0) << " of " << list.viewport()->width();
    for (int i = 0; i < 40; ++i) // enough for a vertical scroll bar
        window->ListView1->append(QStringLiteral("/data/book%1.ods").arg(i));
    // The view lays itself out again on its next turn of the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.verticalScrollBar()->isVisible(); }));
    // Once the scroll bar takes room, the column narrows with the viewport and no horizontal
    // scroll bar appears.
    EXPECT_TRUE(fills()) << list.columnWidth(0) << " of " << list.viewport()->width();
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());

    // Widened by hand past the edge, a long path shows whole.
    const int wide = list.viewport()->width() + 300;
    // resizeSection stands for the user dragging the header edge.
    list.horizontalHeader()->resizeSection(0, wide);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.horizontalScrollBar()->isVisible(); }));
    // The column keeps the wider size instead of being fitted back to the viewport.
    EXPECT_EQ(list.columnWidth(0), wide);

    // The same top and height put the browse button on the folder field's line.
    EXPECT_EQ(window->PushButton3->geometry().top(), window->Text1->geometry().top());
    EXPECT_EQ(window->PushButton3->geometry().height(), window->Text1->geometry().height());
}

} // namespace
