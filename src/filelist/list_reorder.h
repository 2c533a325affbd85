#pragma once

#include "platform/services.h"

#include <QPersistentModelIndex>
#include <QPoint>

namespace tablornis {

class FileListView;

// Reordering by dragging: the item clicked last travels with the pointer
// while a button is held, exchanging its text with each item it reaches.
class ListReorder {
public:
    ListReorder(FileListView &list, const WindowServices &services);

    void itemClick(int position);
    void mouseDown();
    void mouseUp();
    void mouseMove(const QPoint &viewportPoint);

    // Screen rows above and below which the neighbour of the reached item scrolls into view.
    static constexpr int scrollUpBelowRow = 305;
    static constexpr int scrollDownFromRow = 365;

private:
    int positionOf(const QPersistentModelIndex &item) const;
    QPersistentModelIndex itemAt(int position) const;
    void showDragPointer();

    FileListView &m_list;
    const WindowServices &m_services;
    bool ListMouseDown = false;
    QPersistentModelIndex DragItem; // becomes none when its item is removed
    QPersistentModelIndex HoverItem;
};

} // namespace tablornis
