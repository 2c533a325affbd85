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

// A formula cell with the result its program stored for it: `type` is the
// cell type of the format (.xlsx: "b", "str", "e" or empty for a number;
// .ods: the value type, "float", "string", "boolean", "date"..., or "error"
// for an error whose text is `stored`).
struct StoredResult {
    QByteArray formula;
    QByteArray type;
    QByteArray stored;
};

// An .xlsx whose one sheet "Stored" holds `cells` in A1 down, written as
// Excel writes them; its external book [1] is `linkedBook`, whose sheet
// "Sheet1" held `linkedA1` in A1 when the link was last updated.
bool writeStoredResultsXlsx(const QString &path, const std::vector<StoredResult> &cells, const QString &linkedBook,
                            const QByteArray &linkedA1);

// An .ods whose one sheet "Stored" holds `cells` in A1 down, each with the
// text its stored result shows.
bool writeStoredResultsOds(const QString &path, const std::vector<StoredResult> &cells);

} // namespace tablornis::testing
