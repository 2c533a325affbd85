#include "file_list_view.h"

namespace tablornis {

FileListView::FileListView(const WindowServices &services, QWidget *parent) : QTreeWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("ListView1"));
    setColumnCount(1);
    setRootIsDecorated(false);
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

} // namespace tablornis
