#include "file_list_view.h"

#include "drop_handling.h"

#include <QCursor>
#include <QDropEvent>
#include <QMouseEvent>

namespace tablornis {

namespace {

// Whatever the source proposes: a source that deletes its original after a
// move would lose the user's file.
void acceptAsCopy(QDropEvent &event)
{
    event.setDropAction(Qt::CopyAction);
    event.accept();
}

} // namespace

FileListView::FileListView(const WindowServices &services, QWidget *parent)
    : QTreeWidget(parent), m_services(services), m_reorder(*this, services),
      m_cursorPosition([] { return QCursor::pos(); })
{
    setObjectName(QStringLiteral("ListView1"));
    setColumnCount(1);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Items are never dragged out; files from outside are dropped in.
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setMouseTracking(true);
    setToolTip(QStringLiteral("Drag and drop files here. Double-click item to remove it. Move | line to right and out "
                              "of window to reveal full names."));
}

int FileListView::count() const
{
    return topLevelItemCount();
}

QString FileListView::text(int position) const
{
    const QTreeWidgetItem *item = topLevelItem(position - 1);
    return item ? item->text(0) : QString();
}

void FileListView::append(const QString &path)
{
    addTopLevelItem(new QTreeWidgetItem(QStringList{path}));
}

void FileListView::setText(int position, const QString &text)
{
    if (QTreeWidgetItem *item = topLevelItem(position - 1))
        item->setText(0, text);
}

void FileListView::removeAt(int position)
{
    delete takeTopLevelItem(position - 1);
}

int FileListView::selectedPosition() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? 0 : indexOfTopLevelItem(selected.first()) + 1;
}

void FileListView::selectAt(int position)
{
    if (QTreeWidgetItem *item = topLevelItem(position - 1))
        setCurrentItem(item);
}

void FileListView::scrollIntoView(int position)
{
    if (QTreeWidgetItem *item = topLevelItem(position - 1))
        scrollToItem(item);
}

int FileListView::positionAt(const QPoint &viewportPoint) const
{
    QTreeWidgetItem *item = itemAt(viewportPoint);
    return item ? indexOfTopLevelItem(item) + 1 : 0;
}

void FileListView::setCursorPositionSource(std::function<QPoint()> source)
{
    m_cursorPosition = std::move(source);
}

QPoint FileListView::cursorPosition() const
{
    return m_cursorPosition();
}

void FileListView::ListView1_ItemClick(int position)
{
    m_reorder.itemClick(position);
}

void FileListView::ListView1_MouseDown()
{
    m_reorder.mouseDown();
}

void FileListView::ListView1_MouseUp()
{
    m_reorder.mouseUp();
}

void FileListView::ListView1_MouseMove(const QPoint &viewportPoint)
{
    m_reorder.mouseMove(viewportPoint);
}

void FileListView::ListView1_DblClick()
{
    if (m_services.pointer.isBusy() || count() == 0)
        return;
    if (const int position = selectedPosition())
        removeAt(position);
}

void FileListView::ListView1_OLEDragDrop(const QStringList &paths)
{
    AppendDroppedPaths(*this, paths, m_services.errors);
}

void FileListView::mousePressEvent(QMouseEvent *event)
{
    QTreeWidget::mousePressEvent(event); // selects the item pressed
    if (const int position = positionAt(event->position().toPoint()))
        ListView1_ItemClick(position);
    ListView1_MouseDown();
}

void FileListView::mouseMoveEvent(QMouseEvent *event)
{
    // The view's own handling would drag a selection along; with no button down it only tracks hovering.
    if (event->buttons() == Qt::NoButton)
        QTreeWidget::mouseMoveEvent(event);
    ListView1_MouseMove(event->position().toPoint());
}

void FileListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidget::mouseReleaseEvent(event);
    ListView1_MouseUp();
}

void FileListView::mouseDoubleClickEvent(QMouseEvent *)
{
    ListView1_DblClick();
}

void FileListView::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void FileListView::dragMoveEvent(QDragMoveEvent *event)
{
    // Anything but a list of files shows that nothing can be dropped.
    if (AcceptsDroppedFiles(event->mimeData()))
        acceptAsCopy(*event);
    else
        event->ignore();
}

void FileListView::dropEvent(QDropEvent *event)
{
    if (!AcceptsDroppedFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    const QStringList paths = DroppedPaths(event->mimeData());
    acceptAsCopy(*event);
    // The walk of a dropped folder yields to the event loop: let the drag source finish first.
    QMetaObject::invokeMethod(this, [this, paths] { ListView1_OLEDragDrop(paths); }, Qt::QueuedConnection);
}

bool IsListed(const FileListView &list, const QString &path)
{
    const int count = list.count();
    for (int position = 1; position <= count; ++position)
        if (list.text(position) == path)
            return true;
    return false;
}

} // namespace tablornis
