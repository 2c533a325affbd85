/*
 * Reads the formula results that a spreadsheet file stored: a flat or packaged ODF file goes to
 * the ODF reader, and any other package goes to the OOXML reader. addStored spreads one value over
 * a block of cells, clipped to the sheet's size and to storedValuesBound counted over all sheets
 * together. FileResults::of reads the whole file once, on its first request, then answers every
 * sheet from that map until reset.
 */
#include "transfer/stored_values.h"

#include "transfer/file_parts.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace tablornis {

namespace {

// The largest sheet the office holds.
constexpr qint64 sheetRows = 1'048'576;
constexpr qint64 sheetColumns = 16'384;

std::size_t countOf(const StoredSheets &all)
{
    std::size_t count = 0;
    for (const auto &[name, values] : all)
        count += values.size();
    return count;
}

} // namespace

bool readNextSafely(QXmlStreamReader &reader)
{
    // Raising the error here makes the return below false, so the caller's loop stops at a
    // document type.
    if (reader.readNext() == QXmlStreamReader::DTD)
        reader.raiseError(QStringLiteral("a document type is not read"));
    return !reader.atEnd() && !reader.hasError();
}

void addStored(StoredSheets &all, const QString &sheet, StoredValue value, qint64 rows, qint64 columns)
{
    auto &values = all[sheet];
    // The min keeps the unsigned subtraction from wrapping once the count reaches the bound. With
    // 3,999,998 kept, left is 2, so a 1×5 block adds only two cells.
    std::size_t left = storedValuesBound - std::min(storedValuesBound, countOf(all));
    // Ends are exclusive and clipped to the sheet: row 1,048,570 with 10 rows gives lastRow
    // 1,048,576, which is six rows.
    const qint64 lastRow = std::min<qint64>(value.row + rows, sheetRows);
    const qint64 lastColumn = std::min<qint64>(value.column + columns, sheetColumns);
    // Kept aside because value.column is overwritten inside the loop, and every row must restart
    // from it.
    const qint32 firstColumn = value.column;
    for (qint64 row = value.row; row < lastRow && left > 0; ++row)
        for (qint64 column = firstColumn; column < lastColumn && left > 0; ++column, --left) {
            value.row = static_cast<qint32>(row);
            value.column = static_cast<qint32>(column);
            values.push_back(value);
        }
}

StoredSheets readStoredResults(const FileParts &parts, const QDate &nullDate)
{
    if (!parts.isPackage()) {
        // A flat file is one part, opened by an empty name; if it cannot be opened, nothing is
        // read.
        const auto flat = parts.open({});
        return flat ? odfStoredResults(*flat, nullDate) : StoredSheets{};
    }
    // A package with content.xml is read as ODF; any other package is read as OOXML.
    if (const auto content = parts.open(QStringLiteral("content.xml")))
        return odfStoredResults(*content, nullDate);
    return ooxmlStoredResults(parts);
}

const std::vector<StoredValue> &FileResults::of(const QString &sheet,
                                                const css::uno::Reference<css::uno::XComponentContext> &office,
                                                const QDate &nullDate)
{
    // A static empty list lets an unknown sheet get a reference that stays valid.
    static const std::vector<StoredValue> none;
    if (!m_sheets)
        m_sheets = readStoredResults(FileParts(office, m_path), nullDate);
    const auto found = m_sheets->find(sheet);
    return found == m_sheets->end() ? none : found->second;
}

} // namespace tablornis
