#pragma once

#include "convert/file_queue.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tablornis {

// The files a batch converts, in order: a path that is no folder as given,
// and a folder walked as "Add All Calc Files In Folder" walks it, taking the
// files with the extension (or a list of them, or "*" for every spreadsheet
// kind), each with its subfolder. A file named twice is
// taken once. Each failure of a walk, and a folder without such files, goes
// to problem.
std::vector<BatchFile> ConvertSources(const QStringList &paths, const QString &extension,
                           const std::function<void(const QString &text)> &problem);

} // namespace tablornis
