/*
 * Turns clicks, button state and pointer moves on the list into drag reordering. A click picks the
 * dragged item, and each move with the button down swaps its text with the item under the pointer,
 * which then becomes the dragged one. Positions are 1-based, with 0 for none.
 */
#include "list_reorder.h"

#include "filelist/file_list_view.h"

#include <QCursor>
#include <QDir>
#include <QPixmap>

namespace tablornis {

ListReorder::ListReorder(FileListView &list, const WindowServices &services) : m_list(list), m_services(services)
{
}

void ListReorder::itemClick(int position)
{
    m_list.selectAt(position);
    DragItem = itemAt(position);
    showDragPointer();
}

void ListReorder::mouseDown()
{
    ListMouseDown = true;
}

void ListReorder::mouseUp()
{
    ListMouseDown = false;
    m_list.viewport()->setCursor(Qt::ArrowCursor);
}

void ListReorder::mouseMove(const QPoint &viewportPoint)
{
    m_services.pointer.hover(Pointer::Default);
    if (!ListMouseDown)
        return;
    HoverItem = itemAt(m_list.positionAt(viewportPoint));
    const int hover = positionOf(HoverItem);
    const int drag = positionOf(DragItem);
    // Equal texts, including the item over itself, cause no swap.
    if (hover && drag && m_list.text(hover) != m_list.text(drag)) {
        const QString dragged = m_list.text(drag);
        m_list.setText(drag, m_list.text(hover));
        m_list.setText(hover, dragged);
        m_list.selectAt(hover);
        DragItem = HoverItem;
        const int row = m_list.cursorPosition().y();
        // Scrolls the neighbour on the side of travel into view, within bounds: with a row under
        // 305 and hover at 5, position 4 is scrolled into view.
        if (row < scrollUpBelowRow && hover >= 2)
            m_list.scrollIntoView(hover - 1);
        else if (row >= scrollDownFromRow && hover + 1 <= m_list.count())
            m_list.scrollIntoView(hover + 1);
    }
    // The hovered item is kept only for the move in progress.
    HoverItem = QPersistentModelIndex();
}

int ListReorder::positionOf(const QPersistentModelIndex &item) const
{
    // Row 0 is position 1; an invalid index gives 0.
    return item.isValid() ? item.row() + 1 : 0;
}

QPersistentModelIndex ListReorder::itemAt(int position) const
{
    return position > 0 ? QPersistentModelIndex(m_list.model()->index(position - 1, 0)) : QPersistentModelIndex();
}

void ListReorder::showDragPointer()
{
    // Loaded at every click, so that a replaced image shows at once; without one the arrow stays.
    const QPixmap image(m_services.programFolder + QDir::separator() + QStringLiteral("drag.ico"));
    if (image.isNull())
        m_list.viewport()->setCursor(Qt::ArrowCursor);
    else
        m_list.viewport()->setCursor(QCursor(image));
}

} // namespace tablornis
