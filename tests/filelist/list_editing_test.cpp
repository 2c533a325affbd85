/*
 * Exercises the file list's editing gestures: dragging to reorder, double-click and Delete to
 * remove, the clear button, the drag image, tooltips and the main window's pointer. Most tests
 * call the ListView1_ handlers directly, in the order a real mouse would produce them. The last
 * test sends real mouse events to the viewport. The fixture shows the list at 300 by 110 pixels.
 * It answers the list's cursor-position queries with a fixed x and a screen row that each test can
 * change; that row decides whether a drag scrolls. List positions start at 1.
 */
#include "list_fixture.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <functional>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

class ListEditingTest : public ListTest {
protected:
    ListEditingTest()
    {
        // Only the row matters to the scroll tests. Setting screenRow changes what the next query
        // returns.
        list.setCursorPositionSource([this] { return QPoint(500, screenRow); });
        list.resize(300, 110);
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    void fill(const QStringList &texts)
    {
        for (const QString &text : texts)
            list.append(text);
    }
    // List positions start at 1 and model rows at 0, so position 1 is row 0.
    QRect itemRect(int position) const { return list.visualRect(list.model()->index(position - 1, 0)); }
    QPoint centre(int position) const { return itemRect(position).center(); }
    // An item that is only partly in view counts as not visible.
    bool fullyVisible(int position) const { return list.viewport()->rect().contains(itemRect(position)); }
    // A click on an item, then a press and moves over the given items, then the release.
    void dragOver(int clicked, const std::vector<int> &over)
    {
        // The first click selects the item; the second press starts the drag.
        list.ListView1_MouseDown();
        list.ListView1_ItemClick(clicked);
        list.ListView1_MouseUp();
        list.ListView1_MouseDown();
        for (int position : over)
            list.ListView1_MouseMove(centre(position));
        list.ListView1_MouseUp();
    }
    void makeDragImage()
    {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::darkBlue);
        ASSERT_TRUE(image.save(programFolder() + QStringLiteral("/drag.ico"), "ICO"));
    }

    // 330 lies between the two screen rows at which a drag scrolls, so by default nothing scrolls.
    int screenRow = 330;
};

TEST_F(ListEditingTest, DraggingCarriesTheClickedItemAlongByExchangingTexts)
{
    struct Case {
        std::vector<int> over;
        QStringList result;
    };
    const std::vector<Case> cases = {
        {{2, 3}, {"B", "C", "A"}}, // one place at a time
        {{3}, {"C", "B", "A"}},    // straight onto C: only the two ends exchange
        {{1}, {"A", "B", "C"}},    // over itself: nothing
    };
    for (const Case &c : cases) {
        list.clear();
        fill({"A", "B", "C"});
        dragOver(1, c.over);
        EXPECT_EQ(items(), c.result);
        // The selection follows the dragged text, so it stays on A wherever A ends up.
        EXPECT_EQ(list.text(list.selectedPosition()), QStringLiteral("A"));
    }
}

TEST_F(ListEditingTest, ItemsWithTheSameTextAreNotExchanged)
{
    fill({"A", "A", "B"});
    // Equal texts are not exchanged, so the list stays as it was.
    dragOver(1, {2});
    EXPECT_EQ(items(), (QStringList{"A", "A", "B"}));
}

TEST_F(ListEditingTest, APressOutsideTheItemsMovesTheItemClickedLast)
{
    fill({"A", "B", "C"});
    list.ListView1_ItemClick(2);
    list.ListView1_MouseDown();
    list.ListView1_MouseMove(QPoint(5, list.viewport()->height() - 2)); // below the items
    // B was clicked last, so moving onto A's place exchanges B with A.
    list.ListView1_MouseMove(centre(1));
    list.ListView1_MouseUp();
    EXPECT_EQ(items(), (QStringList{"B", "A", "C"}));

    list.ListView1_MouseMove(centre(3)); // no button held: nothing moves
    EXPECT_EQ(items(), (QStringList{"B", "A", "C"}));
}

TEST_F(ListEditingTest, AnItemRemovedSinceItsClickDoesNotTravel)
{
    fill({"A", "B", "C"});
    list.ListView1_ItemClick(3);
    // The double-click removes C, the item clicked last.
    list.ListView1_DblClick();
    ASSERT_EQ(items(), (QStringList{"A", "B"}));
    list.ListView1_MouseDown();
    list.ListView1_MouseMove(centre(1));
    list.ListView1_MouseMove(centre(2));
    // Because the clicked item is gone, moving over A and B exchanges nothing.
    EXPECT_EQ(items(), (QStringList{"A", "B"}));
}

TEST_F(ListEditingTest, TheNeighbourScrollsIntoViewHighOrLowOnTheScreenOnly)
{
    QStringList texts;
    for (int i = 1; i <= 30; ++i)
        texts << QStringLiteral("item %1").arg(i);
    fill(texts);
    int lastVisible = 1;
    while (fullyVisible(lastVisible + 1))
        ++lastVisible;
    // More items than fit, so that any scrolling can be seen.
    ASSERT_LT(lastVisible, 10);

    // Rows 364 and 365 bracket the lower threshold, and 304 lies at or above the upper one.
    screenRow = 364; // between the two rows nothing scrolls
    dragOver(lastVisible - 1, {lastVisible});
    EXPECT_FALSE(fullyVisible(lastVisible + 1));
    EXPECT_EQ(list.verticalScrollBar()->value(), 0);

    screenRow = 365; // low on the screen: the item below comes into view
    dragOver(lastVisible - 1, {lastVisible});
    EXPECT_TRUE(fullyVisible(lastVisible + 1));

    list.scrollToBottom();
    int firstVisible = 30;
    while (fullyVisible(firstVisible - 1))
        --firstVisible;
    screenRow = 304; // high on the screen: the item above comes into view
    dragOver(firstVisible + 1, {firstVisible});
    EXPECT_TRUE(fullyVisible(firstVisible - 1));

    list.scrollToTop();
    const int top = list.verticalScrollBar()->value();
    // Dragging onto the first item has nothing above it to bring into view, so the scroll value
    // must stay the same.
    dragOver(2, {1}); // nothing lies above the first item
    EXPECT_EQ(list.verticalScrollBar()->value(), top);
}

TEST_F(ListEditingTest, TheDragImageShowsFromAClickToTheReleaseWhenItCanBeLoaded)
{
    fill({"A", "B"});
    list.ListView1_ItemClick(1);
    EXPECT_EQ(list.viewport()->cursor().shape(), Qt::ArrowCursor); // no drag.ico yet

    makeDragImage();
    // Once drag.ico exists in the program folder, a click shows it as a bitmap cursor until the
    // release.
    list.ListView1_ItemClick(1);
    EXPECT_EQ(list.viewport()->cursor().shape(), Qt::BitmapCursor);
    list.ListView1_MouseUp();
    EXPECT_EQ(list.viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ListEditingTest, MovingOverTheListResetsTheWindowPointerUnlessBusy)
{
    fill({"A"});
    // A move over the list resets Hand to Default, but it leaves Busy alone.
    pointer.setPointer(Pointer::Hand);
    list.ListView1_MouseMove(centre(1));
    EXPECT_EQ(pointer.pointer(), Pointer::Default);
    pointer.setPointer(Pointer::Busy);
    list.ListView1_MouseMove(centre(1));
    EXPECT_EQ(pointer.pointer(), Pointer::Busy);
}

TEST_F(ListEditingTest, DoubleClickAndDeleteRemoveTheSelectedItemUnlessBusy)
{
    const std::vector<std::function<void()>> gestures = {
        [this] { list.ListView1_DblClick(); },
        [this] { QTest::keyClick(&list, Qt::Key_Delete); },
    };
    for (const auto &remove : gestures) {
        list.clear();
        remove(); // empty list
        fill({"A", "B", "C"});
        remove(); // nothing selected
        EXPECT_EQ(items(), (QStringList{"A", "B", "C"}));

        list.ListView1_ItemClick(2);
        // While busy, the selected item survives the gesture.
        pointer.setPointer(Pointer::Busy);
        remove();
        EXPECT_EQ(items(), (QStringList{"A", "B", "C"}));

        pointer.setPointer(Pointer::Default);
        remove();
        EXPECT_EQ(items(), (QStringList{"A", "C"}));
    }
}

TEST_F(ListEditingTest, AnItemsToolTipIsItsWholePathAndTheListsStaysElsewhere)
{
    const QString longPath = QStringLiteral("/home/user/") + QString(40, QLatin1Char('x')) + QStringLiteral("/Budget.ods");
    fill({longPath});
    const auto toolTipAt = [this](QPoint point) {
        // A ToolTip help event at a viewport point, with its global position, as the system would
        // send it.
        QHelpEvent help(QEvent::ToolTip, point, list.viewport()->mapToGlobal(point));
        QCoreApplication::sendEvent(list.viewport(), &help);
        return QToolTip::text();
    };
    EXPECT_EQ(toolTipAt(centre(1)), longPath);
    // Away from any item, the list's own tooltip is shown.
    EXPECT_EQ(toolTipAt(QPoint(5, list.viewport()->height() - 2)), list.toolTip());
    EXPECT_TRUE(list.toolTip().startsWith(QStringLiteral("Drag and drop files here.")));
}

TEST_F(ListEditingTest, ClearListEmptiesTheListUnlessBusy)
{
    fill({"A", "B"});
    pointer.setPointer(Pointer::Busy);
    // PushButton8_Click clears the list. While busy it does nothing and shows no prompt.
    actions.PushButton8_Click();
    EXPECT_EQ(items(), (QStringList{"A", "B"}));
    EXPECT_TRUE(prompts.shown.empty());

    pointer.setPointer(Pointer::Default);
    actions.PushButton8_Click();
    EXPECT_TRUE(items().isEmpty());
    EXPECT_TRUE(errors.reports.empty());
}

TEST_F(ListEditingTest, RealMouseEventsReorderAndRemove)
{
    fill({"A", "B", "C"});
    QWidget *area = list.viewport();
    QTest::mouseClick(area, Qt::LeftButton, {}, centre(1));
    QTest::mousePress(area, Qt::LeftButton, {}, centre(1));
    for (int position : {2, 3}) {
        // A move that carries the held left button, as a drag produces, sent straight to the
        // viewport.
        QMouseEvent move(QEvent::MouseMove, centre(position), area->mapToGlobal(centre(position)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &move);
    }
    QTest::mouseRelease(area, Qt::LeftButton, {}, centre(3));
    EXPECT_EQ(items(), (QStringList{"B", "C", "A"}));

    QTest::mouseClick(area, Qt::LeftButton, {}, centre(2)); // the first click of a double-click selects
    QTest::mouseDClick(area, Qt::LeftButton, {}, centre(2));
    EXPECT_EQ(items(), (QStringList{"B", "A"}));
}

} // namespace
