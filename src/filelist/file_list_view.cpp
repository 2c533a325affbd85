#include "file_list_view.h"

#include "filelist/drop_handling.h"

#include <QCursor>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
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
    : QTableView(parent), m_items(new FileListModel(this)), m_services(services), m_reorder(*this, services),
      m_cursorPosition([] { return QCursor::pos(); })
{
    setObjectName(QStringLiteral("ListView1"));
    setAccessibleName(QStringLiteral("Files to convert"));
    setModel(m_items);
    // A table's rows are the sections of its vertical header, which takes a
    // row added at the end without laying out the rows before it again.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fitRowsToFont();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false); // Tab leaves the list, as it does any other control
    setTextElideMode(Qt::ElideMiddle); // a long path keeps its file name in view
    // The one column, widened past the list's edge, scrolls by the pixel:
    // by the column it would not scroll at all.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionBehavior(QAbstractItemView::SelectRows);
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
    return m_items->rowCount();
}

QString FileListView::text(int position) const
{
    return position >= 1 && position <= count() ? m_items->path(position - 1) : QString();
}

void FileListView::append(const QString &path)
{
    m_items->append(path);
}

void FileListView::setText(int position, const QString &text)
{
    if (position >= 1 && position <= count())
        m_items->setPath(position - 1, text);
}

void FileListView::removeAt(int position)
{
    if (position >= 1 && position <= count())
        m_items->remove(position - 1);
}

void FileListView::clear()
{
    m_items->clear();
}

int FileListView::selectedPosition() const
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? 0 : selected.first().row() + 1;
}

void FileListView::selectAt(int position)
{
    if (position >= 1 && position <= count())
        setCurrentIndex(m_items->index(position - 1));
}

void FileListView::scrollIntoView(int position)
{
    if (position >= 1 && position <= count())
        scrollTo(m_items->index(position - 1));
}

int FileListView::positionAt(const QPoint &viewportPoint) const
{
    const QModelIndex item = indexAt(viewportPoint);
    return item.isValid() ? item.row() + 1 : 0;
}

void FileListView::setHeaderText(const QString &text)
{
    m_items->setHeader(text);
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
    removeSelectedItem();
}

void FileListView::ListView1_KeyDown(int key)
{
    if (key == Qt::Key_Delete)
        removeSelectedItem();
}

// Refused while the window is busy: a run reads the items by position.
void FileListView::removeSelectedItem()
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
    QTableView::mousePressEvent(event); // selects the item pressed
    if (const int position = positionAt(event->position().toPoint()))
        ListView1_ItemClick(position);
    ListView1_MouseDown();
}

void FileListView::mouseMoveEvent(QMouseEvent *event)
{
    // The view's own handling would drag a selection along; with no button down it only tracks hovering.
    if (event->buttons() == Qt::NoButton)
        QTableView::mouseMoveEvent(event);
    ListView1_MouseMove(event->position().toPoint());
}

void FileListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    ListView1_MouseUp();
}

void FileListView::mouseDoubleClickEvent(QMouseEvent *)
{
    ListView1_DblClick();
}

void FileListView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitRowsToFont();
}

// Rows as close as a list's, not a spreadsheet's.
void FileListView::fitRowsToFont()
{
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void FileListView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier)
        ListView1_KeyDown(event->key());
    else
        QTableView::keyPressEvent(event);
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
