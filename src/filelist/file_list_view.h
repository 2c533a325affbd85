#pragma once

#include "filelist/list_reorder.h"
#include "platform/services.h"

#include <QTreeWidget>

#include <functional>

namespace tablornis {

// ListView1: the batch queue, one column, one path per item. Files and
// folders dropped from a file manager are added, always as a copy; a
// double-click removes an item; pressing and moving carries the item clicked
// last to another place.
class FileListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit FileListView(const WindowServices &services, QWidget *parent = nullptr);

    // Positions count from 1; 0 stands for no item.
    int count() const;
    QString text(int position) const;
    void append(const QString &path);
    void setText(int position, const QString &text);
    void removeAt(int position);
    int selectedPosition() const;
    void selectAt(int position);
    void scrollIntoView(int position);
    int positionAt(const QPoint &viewportPoint) const;

    // The mouse pointer's position on the screen; tests give their own.
    void setCursorPositionSource(std::function<QPoint()> source);
    QPoint cursorPosition() const;

    // The list's own handlers, run by its mouse and drop events.
    void ListView1_ItemClick(int position);
    void ListView1_MouseDown();
    void ListView1_MouseUp();
    void ListView1_MouseMove(const QPoint &viewportPoint);
    void ListView1_DblClick();
    void ListView1_OLEDragDrop(const QStringList &paths);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    const WindowServices &m_services;
    ListReorder m_reorder;
    std::function<QPoint()> m_cursorPosition;
};

// Whether any item's text equals the path exactly (case-sensitive, no trimming).
bool IsListed(const FileListView &list, const QString &path);

} // namespace tablornis
