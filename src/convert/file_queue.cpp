#include "file_queue.h"

namespace tablornis {

std::optional<QString> FileQueue::take()
{
    const std::lock_guard guard(m_lock);
    if (m_stopped || m_next >= m_files.size())
        return std::nullopt;
    return m_files[m_next++];
}

void FileQueue::stop()
{
    const std::lock_guard guard(m_lock);
    m_stopped = true;
}

bool FileQueue::stopped() const
{
    const std::lock_guard guard(m_lock);
    return m_stopped;
}

} // namespace tablornis
