#pragma once

#include "platform/services.h"

#include <QTreeWidget>

namespace tablornis {

// ListView1: the batch queue, one column, one path per item.
class FileListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit FileListView(const WindowServices &services, QWidget *parent = nullptr);

    // Positions count from 1.
    int count() const;
    QString text(int position) const;
    void append(const QString &path);

private:
    const WindowServices &m_services;
};

} // namespace tablornis
