#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace tablornis {

// The items of the file list: one path each, in list order. A clear is one
// reset, so a view and a screen reader hear of it once, not once an item.
class FileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QString &path(int row) const { return m_paths.at(row); }
    void append(const QString &path);
    void setPath(int row, const QString &path);
    void remove(int row);
    void clear();
    void setHeader(const QString &text);

private:
    QStringList m_paths;
    QString m_header;
};

} // namespace tablornis
