#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace tablornis::testing {

// Writes a zip archive of the entries (name, bytes), stored without
// compression: enough for a package a test writes part by part.
bool writeStoredZip(const QString &path, const std::vector<std::pair<QByteArray, QByteArray>> &entries);

// A small .xlsx whose one sheet "Bad" holds eight cells of carriage returns
// and unpaired UTF-16 surrogates (written "_xD801_", as the format allows),
// which LibreOffice can load but not pass on.
bool writeUnpairedSurrogatesWorkbook(const QString &path);

} // namespace tablornis::testing
