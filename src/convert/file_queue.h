#pragma once

#include <QStringList>

#include <mutex>
#include <optional>

namespace tablornis {

// The files of a batch, handed out one at a time to whichever job asks first.
class FileQueue {
public:
    explicit FileQueue(QStringList files) : m_files(std::move(files)) {}

    // The next file, or none when all are taken or the queue was stopped.
    std::optional<QString> take();
    // No file is handed out after this.
    void stop();
    bool stopped() const;

private:
    mutable std::mutex m_lock;
    QStringList m_files;
    qsizetype m_next = 0;
    bool m_stopped = false;
};

} // namespace tablornis
