/*
 * Turns one file's progress through the office into numbers and text. TransferProgress keeps one
 * FileProgress; each event method updates it and tell hands it to the listener. share,
 * progressText and stepName only read a FileProgress. The expected order is fileBegun, then
 * sheetsCounted, then for each sheet sheetBegun, repeated cellsPasted, any stepBegun and finally
 * sheetEnded.
 */
#include "paste/transfer_progress.h"

#include "reports/plain_reports.h"

#include <QLocale>

#include <algorithm>

namespace tablornis {

double FileProgress::share() const
{
    // With no sheets counted yet the share is 0, which also avoids a division by zero.
    if (sheets <= 0)
        return 0;
    const double inSheet = sheetCells > 0 ? double(cellsDone) / sheetCells : 0;
    // Example: sheet 1 of 4 with 2,500 of 10,000 cells pasted gives (1 + 0.25) / 4 = 0.3125. The
    // clamp keeps counts that overshoot within 0 to 1.
    return std::clamp((sheet + inSheet) / sheets, 0.0, 1.0);
}

QString groupedNumber(qint64 value)
{
    // The English locale fixes the group separator to a comma whatever the system locale is.
    return QLocale(QLocale::English).toString(value);
}

QString stepName(FileProgress::Step step)
{
    switch (step) {
    case FileProgress::Step::Opening:
        return QStringLiteral("opening");
    case FileProgress::Step::Pasting:
        return QStringLiteral("pasting");
    case FileProgress::Step::Proving:
        return QStringLiteral("proving");
    case FileProgress::Step::Storing:
        return QStringLiteral("storing");
    case FileProgress::Step::Closing:
        break;
    }
    // Closing, and any value outside the enum, ends here, so every path returns a word.
    return QStringLiteral("closing");
}

QString progressText(const FileProgress &progress)
{
    using Step = FileProgress::Step;
    if (progress.step == Step::Opening)
        return QStringLiteral("opening the file");
    if (progress.step == Step::Closing)
        return QStringLiteral("closing the file");
    if (progress.sheetName.isEmpty())
        return {};
    const QString sheet = QStringLiteral("sheet ") + quoted(progress.sheetName) + QStringLiteral(": ");
    if (progress.step == Step::Proving)
        return sheet + QStringLiteral("checking the cells");
    if (progress.step == Step::Storing)
        return sheet + QStringLiteral("storing the document");
    // Only Pasting is left at this point, and it shows the cell counts of the sheet in work.
    return sheet + QStringLiteral("%1 of %2 cells").arg(groupedNumber(progress.cellsDone), groupedNumber(progress.sheetCells));
}

void TransferProgress::tell()
{
    if (m_moved)
        m_moved(m_now);
}

void TransferProgress::fileBegun()
{
    m_now = FileProgress{};
    tell();
}

void TransferProgress::sheetsCounted(int sheets)
{
    m_now.sheets = sheets;
}

void TransferProgress::sheetBegun(int sheet, const QString &name, qint64 cells)
{
    m_now.step = FileProgress::Step::Pasting;
    m_now.sheet = sheet;
    m_now.sheetName = name;
    m_now.sheetCells = cells;
    m_now.cellsDone = 0;
    m_now.fileCells += cells;
    tell();
}

void TransferProgress::cellsPasted(qint64 cells)
{
    // Only the growth since the last report is added, so repeated running totals for one sheet are
    // not counted twice. Example: cellsDone 2,500 and cells 4,000 add 1,500.
    m_now.fileCellsDone += cells - m_now.cellsDone;
    m_now.cellsDone = cells;
    tell();
}

void TransferProgress::stepBegun(FileProgress::Step step)
{
    m_now.step = step;
    tell();
}

void TransferProgress::sheetEnded()
{
    // A second call between sheets does nothing, so the sheet counter advances once per sheet.
    if (m_now.sheetName.isEmpty())
        return;
    // Cells that were never reported as pasted count as done, so fileCellsDone catches up with
    // fileCells.
    m_now.fileCellsDone += m_now.sheetCells - m_now.cellsDone;
    m_now.cellsDone = m_now.sheetCells;
    m_now.sheet += 1;
    m_now.sheetName.clear();
    m_now.sheetCells = 0;
    m_now.cellsDone = 0;
    tell();
}

} // namespace tablornis
