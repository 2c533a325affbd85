/*
 * Keeps the list's paths in a QStringList. Every change is wrapped in the model signals Qt views
 * expect: insert, remove, reset, dataChanged or headerDataChanged.
 */
#include "file_list_model.h"

namespace tablornis {

int FileListModel::rowCount(const QModelIndex &parent) const
{
    // Only the invisible root has rows, so the model stays a flat list.
    return parent.isValid() ? 0 : static_cast<int>(m_paths.size());
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    // An invalid or out-of-range index gives an empty value rather than reaching m_paths.at.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // The tool tip shows the whole path when the column cuts it.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_paths.at(index.row());
    return {};
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the one column's horizontal title is the model's own; every other request goes to the
    // base class.
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_header;
    return QAbstractListModel::headerData(section, orientation, role);
}

void FileListModel::append(const QString &path)
{
    const int row = static_cast<int>(m_paths.size());
    beginInsertRows({}, row, row);
    m_paths.append(path);
    endInsertRows();
}

void FileListModel::setPath(int row, const QString &path)
{
    // The row is not checked here; FileListView checks positions before calling.
    m_paths[row] = path;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

void FileListModel::remove(int row)
{
    beginRemoveRows({}, row, row);
    m_paths.removeAt(row);
    endRemoveRows();
}

void FileListModel::clear()
{
    // One reset instead of a removal per row.
    beginResetModel();
    m_paths.clear();
    endResetModel();
}

void FileListModel::setHeader(const QString &text)
{
    m_header = text;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

} // namespace tablornis
