#pragma once

#include <QHash>
#include <QString>

#include <mutex>

namespace tablornis {

// The documents of one run, by path, each with what it was made from, so
// that no result of the run is stored over another. Shared by the jobs of a
// batch, from their threads.
class RunOutputs {
public:
    // Takes the path for the subject (a sheet of a file); when another
    // subject has it already, returns that one and takes nothing.
    QString claim(const QString &documentPath, const QString &subject);
    // Gives the path back: its document was not stored after all.
    void release(const QString &documentPath, const QString &subject);

private:
    std::mutex m_lock;
    QHash<QString, QString> m_subjects;
};

// A source's identity within a run: its absolute path, cleaned, so that one
// file named twice (as "a.ods" and "./a.ods") is converted once.
QString sourceKey(const QString &path);

} // namespace tablornis
