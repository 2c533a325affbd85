#pragma once

#include <com/sun/star/uno/XComponentContext.hpp>

#include <QDate>
#include <QString>

#include <map>
#include <optional>
#include <vector>

class QIODevice;
class QXmlStreamReader;

namespace tablornis {

class FileParts;

// A formula's result as its file stored it, which is what the file's author
// last saw.
struct StoredValue {
    enum class Kind { Number, Text, Truth, Error };
    qint32 row = 0;
    qint32 column = 0;
    Kind kind = Kind::Number;
    double number = 0; // a Number, or a Truth's 1 or 0
    QString text;      // a Text, or an Error as shown
};

// The stored results of each sheet's formulas, by the sheet's name.
using StoredSheets = std::map<QString, std::vector<StoredValue>>;

// The most results kept of one file: past them, the office's own stand.
inline constexpr std::size_t storedValuesBound = 4'000'000;

// What the formulas of the file stored, read from the file itself: an
// OpenDocument spreadsheet (package or flat) or an Office Open XML workbook.
// Other kinds (.xls, text tables) give nothing, nor does a part that is not
// well-formed XML, names an entity, or passes its bound. ODF dates count
// their days from `nullDate`, as the workbook does.
StoredSheets readStoredResults(const FileParts &parts, const QDate &nullDate);

// The stored results of the file in work, read from it when first asked for.
class FileResults {
public:
    void reset(const QString &path)
    {
        m_path = path;
        m_sheets.reset();
    }
    // Those of the sheet named; ODF dates count their days from `nullDate`.
    const std::vector<StoredValue> &of(const QString &sheet, const css::uno::Reference<css::uno::XComponentContext> &office,
                                       const QDate &nullDate);

private:
    QString m_path;
    std::optional<StoredSheets> m_sheets;
};

// The readers of each kind of file.
StoredSheets odfStoredResults(QIODevice &content, const QDate &nullDate);
StoredSheets ooxmlStoredResults(const FileParts &parts);

// The next token of a file from others: a document type, which alone could
// declare entities, ends the reading with an error. False at the end or an error.
bool readNextSafely(QXmlStreamReader &reader);

// Adds `value` to `sheet` at each row and column of the block given, within a
// sheet's bounds and `storedValuesBound` for `all` the sheets.
void addStored(StoredSheets &all, const QString &sheet, StoredValue value, qint64 rows, qint64 columns);

} // namespace tablornis
