#pragma once

#include <QString>

#include <functional>

namespace tablornis {

// How far one file has come on its way through the office.
struct FileProgress {
    // What the office is doing: only the pastes go block by block; the others
    // are single long calls (storing a large document takes minutes).
    enum class Step { Opening, Pasting, Proving, Storing, Closing };
    Step step = Step::Opening;
    int sheet = 0;         // the sheet in work, counted from 0
    int sheets = 0;        // in the file; 0 until they are counted
    QString sheetName;     // of the sheet in work; empty between sheets
    qint64 sheetCells = 0; // in the used area of the sheet in work
    qint64 cellsDone = 0;  // of those, pasted so far
    qint64 fileCells = 0;  // of the sheets begun so far, the one in work included
    qint64 fileCellsDone = 0;

    // The share of the file done, from 0 to 1: the sheets before the one in
    // work, and the part of it pasted.
    double share() const;
};

// What the user reads of it: "sheet "S": 2,500 of 10,000 cells", "sheet "S":
// storing the document", "opening the file"; empty between sheets.
QString progressText(const FileProgress &progress);
// A word for the step, for programs: "opening", "pasting", "proving", "storing", "closing".
QString stepName(FileProgress::Step step);
// 1,000,000.
QString groupedNumber(qint64 value);

// Follows one file through the office and tells every move to `moved`, on
// the thread that converts it. Without `moved`, nobody listens.
class TransferProgress {
public:
    using Moved = std::function<void(const FileProgress &)>;
    explicit TransferProgress(Moved moved = {}) : m_moved(std::move(moved)) {}

    void fileBegun();
    void sheetsCounted(int sheets);
    void sheetBegun(int sheet, const QString &name, qint64 cells);
    // Of the sheet in work, pasted so far.
    void cellsPasted(qint64 cells);
    void stepBegun(FileProgress::Step step);
    // The sheet in work is over, stored or not: all its cells count as done.
    void sheetEnded();

    const FileProgress &now() const { return m_now; }

private:
    void tell();

    Moved m_moved;
    FileProgress m_now;
};

} // namespace tablornis
