#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace tablornis {

// The words of the reports a user reads: what happened to a file, without
// the office's own texts.

QString quoted(const QString &name);

// Why a source cannot be loaded at all, or empty when it can be tried.
QString unfitSource(const QString &path);
// Why no file can be made in an existing folder ("you do not have permission
// to write in it"), or empty when one can or the folder does not exist. The
// folder is tried with a file made and removed at once, which root's
// permissions, read-only disks and unchangeable folders all answer truly.
QString folderWriteReason(const QString &folder);
// The same as a report: no document can be stored in the folder, and why.
QString folderWriteProblem(const QString &folder);
// What the office could not do at a step, when it gave no reason we can put into words.
QString officeTrouble(int line);
// What follows when the office is replaced in the middle of a file.
QString lossConsequence(bool sheetInWork, int line);
// Why a document was not stored as target.
QString unstoredReport(const QString &target);
// A sheet larger than a sheet may be, told before anything of it is pasted.
QString sheetTooLargeReport(qint64 rows, qint64 columns, qint64 boundCells);
// A paste that carried less than the sheet.
QString shortfallReport(qint64 rowsArrived, qint64 rows, qint64 columnsArrived, qint64 columns);

// Blocks of a sheet whose tables did not join into one table for each band of columns.
QString unjoinedReport(qint64 tables, qint64 expected);
// Rows of the sheet (counted from 1) whose texts the table does not hold as
// the sheet shows them; the first ten are named, and how many more there are.
QString differingRowsReport(const std::vector<qint64> &rows);
// Rows of the sheet (counted from 1) whose texts the pictures do not draw, named as above.
QString undrawnRowsReport(const std::vector<qint64> &rows);

// The number of positions that the closed intervals cover together.
qint64 coveredCount(std::vector<std::pair<qint64, qint64>> intervals);

} // namespace tablornis
