#pragma once

#include <QString>

namespace tablornis {

// The folder the office makes its pipes in, as it picks it: /tmp, or
// /var/tmp when /tmp cannot be written. TMPDIR does not move them.
QString officePipeFolder();

// Why the office cannot make its pipes, or empty: a pipe is tried where
// the office would make it, so a folder that is missing, read-only or takes
// no socket is found before any office waits for its answer in vain.
// The folders are those the office tries, in its order.
QString pipeFolderProblem(const QString &folder = QStringLiteral("/tmp"),
                          const QString &alternate = QStringLiteral("/var/tmp"));
// Where this program keeps its own temporary files: $TMPDIR, or /tmp. (Qt's
// temporary path is empty for a TMPDIR that does not exist.)
QString programTempFolder();
// Why this program cannot keep its own temporary files in `folder` (its
// TMPDIR), or empty.
QString tempFolderProblem(const QString &folder);

} // namespace tablornis
