#pragma once

#include "filelist/file_list_model.h"
#include "filelist/list_reorder.h"
#include "platform/services.h"

#include <QTableView>

#include <functional>

namespace tablornis {

// ListView1: the batch queue, one column, one path per item. Files and
// folders dropped from a file manager are added, always as a copy; a
// double-click or the Delete key removes an item; pressing and moving
// carries the item clicked last to another place.
class FileListView : public QTableView {
    Q_OBJECT
public:
    explicit FileListView(const WindowServices &services, QWidget *parent = nullptr);

    // Positions count from 1; 0 stands for no item.
    int count() const;
    QString text(int position) const;
    void append(const QString &path);
    void setText(int position, const QString &text);
    void removeAt(int position);
    void clear();
    int selectedPosition() const;
    void selectAt(int position);
    void scrollIntoView(int position);
    int positionAt(const QPoint &viewportPoint) const;
    void setHeaderText(const QString &text);

    // The mouse pointer's position on the screen; tests give their own.
    void setCursorPositionSource(std::function<QPoint()> source);
    QPoint cursorPosition() const;

    // The list's own handlers, run by its mouse and drop events.
    void ListView1_ItemClick(int position);
    void ListView1_MouseDown();
    void ListView1_MouseUp();
    void ListView1_MouseMove(const QPoint &viewportPoint);
    void ListView1_DblClick();
    void ListView1_KeyDown(int key);
    void ListView1_OLEDragDrop(const QStringList &paths);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void removeSelectedItem();
    void fitRowsToFont();

    FileListModel *const m_items; // a child of the view, so that it outlives the view's own teardown
    const WindowServices &m_services;
    ListReorder m_reorder;
    std::function<QPoint()> m_cursorPosition;
};

// Whether any item's text equals the path exactly (case-sensitive, no trimming).
bool IsListed(const FileListView &list, const QString &path);

} // namespace tablornis
