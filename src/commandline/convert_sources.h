#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tablornis {

// The files a batch converts, in order: a path that is no folder as given,
// and a folder walked as "Add All Calc Files In Folder" walks it, taking the
// files with the extension. Each failure of a walk goes to problem.
QStringList ConvertSources(const QStringList &paths, const QString &extension,
                           const std::function<void(const QString &text)> &problem);

} // namespace tablornis
