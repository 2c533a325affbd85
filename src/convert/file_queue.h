#pragma once

#include <QSet>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace tablornis {

// One file of a batch, and the folder, relative to the output folder, that
// its documents go to (a subfolder of a folder of sources keeps its place).
struct BatchFile {
    QString path;
    QString outputSubfolder;
};

// The files of a batch, handed out one at a time to whichever job asks first.
// Files whose documents would share names (the same key) are handed out one
// after the other, in their order, so the later one is always the one that
// finds the name taken.
class FileQueue {
public:
    using Key = std::function<QString(const BatchFile &)>;
    FileQueue(std::vector<BatchFile> files, Key key);

    // The next file, or none when all are taken or the queue was stopped.
    // Waits while every file left shares its key with a file in work.
    std::optional<BatchFile> take();
    // The file handed out is done with.
    void done(const BatchFile &file);
    // No file is handed out after this.
    void stop();
    bool stopped() const;

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<BatchFile> m_files; // not handed out yet, in order
    Key m_key;
    QSet<QString> m_busy; // keys of files in work
    bool m_stopped = false;
};

} // namespace tablornis
