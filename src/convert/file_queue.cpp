/*
 * Hands out a batch's files to concurrent jobs under one mutex. take returns the first remaining
 * file whose key is not in work and marks that key busy; done frees the key, and stop ends the
 * handing out. Takers that find nothing free sleep on a condition variable that done and stop
 * wake.
 */
#include "file_queue.h"

namespace tablornis {

FileQueue::FileQueue(std::vector<BatchFile> files, Key key) : m_files(std::move(files)), m_key(std::move(key)) {}

std::optional<BatchFile> FileQueue::take()
{
    std::unique_lock guard(m_lock);
    for (;;) {
        // Files still in work do not hold this back: once the list is empty, take returns none
        // while other jobs still run.
        if (m_stopped || m_files.empty())
            return std::nullopt;
        for (auto file = m_files.begin(); file != m_files.end(); ++file) {
            const QString key = m_key(*file);
            if (m_busy.contains(key))
                continue;
            m_busy.insert(key);
            BatchFile taken = std::move(*file);
            m_files.erase(file);
            return taken;
        }
        // Every remaining file shares a key with a file in work; done or stop wakes this so the
        // list is scanned again.
        m_changed.wait(guard);
    }
}

void FileQueue::done(const BatchFile &file)
{
    {
        const std::lock_guard guard(m_lock);
        m_busy.remove(m_key(file));
    }
    // The notification is sent after the lock is released, so a woken taker can take the lock
    // without first waiting for it.
    m_changed.notify_all();
}

void FileQueue::stop()
{
    {
        const std::lock_guard guard(m_lock);
        m_stopped = true;
    }
    m_changed.notify_all();
}

bool FileQueue::stopped() const
{
    const std::lock_guard guard(m_lock);
    return m_stopped;
}

} // namespace tablornis
