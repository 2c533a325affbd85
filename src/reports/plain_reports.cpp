/*
 * Builds the plain-English messages a user reads about sources, folders, office failures and
 * mismatched sheets, from file-system checks and counts given by the caller. The file checks test
 * in a fixed order and return the first problem found, or an empty string when nothing stands in
 * the way. Numbers in messages are grouped in English style through one helper. Row lists are
 * shortened to their first ten entries. coveredCount is a separate counting aid that measures how
 * much of a range a set of closed intervals reaches.
 */
#include "reports/plain_reports.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tablornis {

namespace {

// Uses POSIX access(), so the answer is for the real user and group IDs of the process.
bool canAccess(const QString &path, int mode)
{
    return ::access(QFile::encodeName(path).constData(), mode) == 0;
}

QString number(qint64 value)
{
    // English grouping whatever the system locale, e.g. 1234567 becomes "1,234,567".
    return QLocale(QLocale::English).toString(value);
}

} // namespace

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// A missing file gives "does not exist" first. A folder is caught before the read test. An
// unreadable file is caught before the size test, so an empty but unreadable file is reported as
// unreadable.
QString unfitSource(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral("the file does not exist.");
    if (file.isDir())
        return QStringLiteral("this is a folder, not a spreadsheet.");
    if (!canAccess(path, R_OK))
        return QStringLiteral("the file cannot be read; you do not have permission to read it.");
    // The office would take it for a new, blank spreadsheet.
    if (file.size() == 0)
        return QStringLiteral("the file is empty (0 bytes), so it holds no spreadsheet.");
    // An empty string means the file passed every check and may be tried.
    return {};
}

QString folderWriteReason(const QString &folder)
{
    // A path that is not a folder gives no reason here; the caller decides what a missing folder
    // means.
    if (!QFileInfo(folder).isDir())
        return {};
    // mkstemp replaces the trailing XXXXXX in place, so the buffer must be a writable copy; the
    // resulting probe file is closed and unlinked at once.
    QByteArray name = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".tablornis-probe-XXXXXX")));
    const int descriptor = ::mkstemp(name.data());
    if (descriptor >= 0) {
        ::close(descriptor);
        ::unlink(name.constData());
        return {};
    }
    // errno still holds mkstemp's failure here, since nothing runs between the call and this
    // switch.
    switch (errno) {
    case EACCES:
    case EPERM:
        return QStringLiteral("you do not have permission to write in it");
    case EROFS:
        return QStringLiteral("it lies on a disk that cannot be written");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full");
    default:
        return QStringLiteral("it cannot be written");
    }
}

QString folderWriteProblem(const QString &folder)
{
    const QString why = folderWriteReason(folder);
    if (why.isEmpty())
        return {};
    // The folder is shown with native separators and in quotes, e.g. no document can be stored in
    // the folder "C:\out": the disk is full.
    return QStringLiteral("no document can be stored in the folder %1: %2.").arg(quoted(QDir::toNativeSeparators(folder)), why);
}

// Maps the step number at which the office failed to a sentence. Each entry covers the numbers up
// to its own lastLine, above the previous entry's. For example, 125 falls past 124 and within 130,
// so it reads "could not prepare the file for copying". Anything past 196 reads as failing to
// close the file.
QString officeTrouble(int line)
{
    struct Trouble {
        int lastLine;
        const char *text;
    };
    static constexpr Trouble troubles[] = {
        {122, "LibreOffice could not be reached."},
        {124, "LibreOffice could not open the file."},
        {130, "LibreOffice could not prepare the file for copying."},
        {134, "LibreOffice could not read the file's sheets."},
        {148, "LibreOffice could not find the sheet's used cells."},
        {150, "LibreOffice could not select the sheet's cells."},
        {152, "LibreOffice could not copy the sheet's cells."},
        {160, "LibreOffice could not create a text document."},
        {176, "LibreOffice could not paste the cells into the text document."},
        {177, "LibreOffice could not read the text document back to compare it with the sheet."},
        {184, "LibreOffice could not read the sheet's name."},
        {194, "LibreOffice could not store the document."},
        {196, "LibreOffice could not close the text document."},
    };
    // The table is in ascending order of lastLine, so the first entry whose bound reaches the step
    // number is the right one.
    for (const Trouble &trouble : troubles)
        if (line <= trouble.lastLine)
            return QString::fromUtf8(trouble.text);
    return QStringLiteral("LibreOffice could not close the file.");
}

// A sheet being worked on takes precedence. Otherwise a loss at step 132 or earlier means the
// whole file was lost, and a later loss only ends the sentence.
QString lossConsequence(bool sheetInWork, int line)
{
    if (sheetInWork)
        return QStringLiteral("; this sheet was not converted.");
    if (line <= 132)
        return QStringLiteral("; the file was not converted.");
    return QStringLiteral(".");
}

// Tests run from the most specific cause to the least: missing folder, no write permission, then
// no free blocks. If every test passes, only the target is named.
QString unstoredReport(const QString &target)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("the document could not be stored as %1: the folder %2 does not exist.")
            .arg(quoted(target), quoted(folder));
    if (!canAccess(folder, W_OK))
        return QStringLiteral("the document could not be stored as %1: you do not have permission to write in %2.")
            .arg(quoted(target), quoted(folder));
    struct statvfs space{};
    // If statvfs itself fails, the disk test is skipped and the plain message follows.
    if (statvfs(QFile::encodeName(folder).constData(), &space) == 0 && space.f_bavail == 0)
        return QStringLiteral("the document could not be stored as %1: the disk is full.").arg(quoted(target));
    return QStringLiteral("the document could not be stored as %1.").arg(quoted(target));
}

// The cell count is computed here as rows times columns. It is given grouped in the sentence and
// ungrouped as the suggested --max-cells value, so the command can be typed as shown, e.g. 2000 by
// 600 gives 1,200,000 and "--max-cells 1200000".
QString sheetTooLargeReport(qint64 rows, qint64 columns, qint64 boundCells)
{
    const qint64 cells = rows * columns;
    return QStringLiteral("the sheet's used area is %1 rows by %2 columns (%3 cells), more than the %4 cells "
                          "one sheet may have, so it was not converted; cut it into smaller sheets, or raise the "
                          "bound with tablornis --convert --max-cells %5.")
        .arg(number(rows), number(columns), number(cells), number(boundCells))
        .arg(cells);
}

// Only the dimensions that fell short are named, joined with " and ", e.g. "12 of 40 rows and 3 of
// 5 columns".
QString shortfallReport(qint64 rowsArrived, qint64 rows, qint64 columnsArrived, qint64 columns)
{
    QStringList parts;
    if (rowsArrived < rows)
        parts << QStringLiteral("%1 of %2 rows").arg(number(rowsArrived), number(rows));
    if (columnsArrived < columns)
        parts << QStringLiteral("%1 of %2 columns").arg(number(columnsArrived), number(columns));
    return QStringLiteral("the document holds only ") + parts.join(QStringLiteral(" and "))
        + QStringLiteral(" of the sheet; it was kept as it is.");
}

namespace {

// The first rows by number, and how many more there are.
QString rowList(const std::vector<qint64> &rows)
{
    // With 12 rows, the first ten are listed and " and 2 more" follows. The word is "row" only
    // when exactly one is given.
    constexpr std::size_t named = 10;
    QStringList numbers;
    for (std::size_t i = 0; i < rows.size() && i < named; ++i)
        numbers << number(rows[i]);
    QString list = (rows.size() == 1 ? QStringLiteral("row ") : QStringLiteral("rows ")) + numbers.join(QStringLiteral(", "));
    if (rows.size() > named)
        list += QStringLiteral(" and %1 more").arg(number(static_cast<qint64>(rows.size() - named)));
    return list;
}

} // namespace

QString unjoinedReport(qint64 tables, qint64 expected)
{
    return QStringLiteral("the sheet's cells arrived as %1 tables where %2 were expected; the document was kept as it is.")
        .arg(number(tables), number(expected));
}

QString differingRowsReport(const std::vector<qint64> &rows)
{
    return QStringLiteral("the document does not hold ") + rowList(rows)
        + QStringLiteral(" of the sheet as the sheet shows them; it was kept as it is.");
}

QString undrawnRowsReport(const std::vector<qint64> &rows)
{
    return QStringLiteral("the picture does not show ") + rowList(rows)
        + QStringLiteral(" of the sheet; the document was kept as it is.");
}

// The intervals are taken by value so they can be sorted in place. An empty list gives 0. Example:
// (1,4), (3,5), (10,10) count 4, then 1 for position 5 only, then 1, for 6.
qint64 coveredCount(std::vector<std::pair<qint64, qint64>> intervals)
{
    std::sort(intervals.begin(), intervals.end());
    qint64 count = 0;
    qint64 coveredTo = -1; // positions up to here are counted
    for (const auto &[start, end] : intervals) {
        // Starts past what earlier intervals already counted, so overlaps are counted once.
        const qint64 from = std::max(start, coveredTo + 1);
        if (end >= from)
            count += end - from + 1;
        // Keeps the furthest end seen, so an interval nested inside an earlier one adds nothing.
        coveredTo = std::max(coveredTo, end);
    }
    return count;
}

} // namespace tablornis
