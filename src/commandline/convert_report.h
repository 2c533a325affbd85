#pragma once

#include "convert/batch_conversion.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace tablornis {

// What a batch conversion tells as it goes: a line for each file as it ends,
// or, on a terminal, a progress bar with the time left in place of the lines
// of files that converted; failures always get their lines. Once a file is in
// work, the bar counts its cells as they are pasted and takes the time left
// from them. A summary closes it, naming the sheets a stop cut.
class ConvertReport {
public:
    // elapsedMs: milliseconds since the conversion began.
    ConvertReport(std::FILE *stream, bool terminal, std::function<qint64()> elapsedMs);

    void setTotal(int files);
    // Files not in the total since an earlier run did them, for the summary.
    void setPassedOver(int files) { m_passedOver = files; }
    void fileMoved(const QString &path, const FileProgress &progress);
    void fileDone(const FileOutcome &outcome);
    // A failure that belongs to no file (a folder that could not be walked).
    void problem(const QString &text);
    // Draws the bar afresh, so that the time left keeps moving.
    void refresh();
    void finish(bool stopped);

    bool anyFailure() const { return m_failedFiles > 0 || m_problems > 0; }
    // The terminal's width in columns, asked before each bar; by default
    // the width of the stream's terminal.
    void setColumns(std::function<int()> columns) { m_columns = std::move(columns); }

private:
    void line(const QString &text);
    void drawBar();

    std::FILE *m_stream;
    bool m_terminal;
    std::function<qint64()> m_elapsedMs;
    std::function<int()> m_columns;
    int m_total = 0;
    int m_done = 0;      // files that ended, also those cut by a stop
    int m_cut = 0;       // files in work when the batch was stopped
    int m_documents = 0;
    int m_failedFiles = 0;
    int m_problems = 0;
    int m_passedOver = 0;
    QMap<QString, FileProgress> m_inWork; // by path
    qint64 m_cellsOfEnded = 0; // the cells of the files that ended
    QStringList m_cutIn; // "sheet "S" of "/path/book.ods"", for each file a stop cut
};

// "1 min 3 s", "12.4 s", "2 h 5 min".
QString durationText(qint64 ms);

} // namespace tablornis
