#include "proof/table_texts.h"

#include "office/office_ref.h"
#include "office/uno_runtime.h"

#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>

#include <algorithm>

namespace tablornis {

using css::uno::Reference;

namespace {

// The row of a cell's name, counted from 0; -1 for a cell split within a
// cell ("A1.1.1"), which no paste makes.
qint32 rowOfName(const QString &name)
{
    qsizetype digits = 0;
    while (digits < name.size() && !name[digits].isDigit())
        ++digits;
    bool number = false;
    const qint32 row = name.mid(digits).toInt(&number);
    return number && digits > 0 ? row - 1 : -1;
}

constexpr std::size_t cellsPerCall = 500;

QString cellText(const Reference<css::text::XTextTable> &table, const QString &name)
{
    return toQString(queried<css::text::XText>(table->getCellByName(toOUString(name)), "the table has no such cell.")->getString());
}

// The rows from `first` on, `count` of them, each `length` cells long, in one call.
bool readRun(const Reference<css::text::XTextTable> &table, qint32 first, qint32 count, qint32 length,
             std::vector<std::vector<QString>> &rows)
{
    css::uno::Sequence<css::uno::Sequence<css::uno::Any>> data;
    try {
        const auto range = queried<css::table::XCellRange>(table, "the document has no tables.")
                               ->getCellRangeByName(toOUString(tableCellName(0, first) + QLatin1Char(':')
                                                               + tableCellName(length - 1, first + count - 1)));
        data = queried<css::sheet::XCellRangeData>(range, "the table cannot be read.")->getDataArray();
    } catch (const css::uno::RuntimeException &) {
        return false; // a table the office deems too complex for ranges
    }
    if (data.getLength() != count)
        return false;
    for (qint32 row = 0; row < count; ++row) {
        if (data[row].getLength() != length)
            return false;
        auto &texts = rows[std::size_t(first + row)];
        texts.resize(std::size_t(length));
        for (qint32 column = 0; column < length; ++column) {
            rtl::OUString text;
            // A cell that holds a value gives the number, not what it shows.
            texts[std::size_t(column)] = (data[row][column] >>= text)
                ? toQString(text)
                : cellText(table, tableCellName(column, first + row));
        }
    }
    return true;
}

} // namespace

QString tableCellName(qint32 column, qint32 row)
{
    QString letters;
    for (qint32 rest = column;; rest = rest / 52 - 1) {
        const qint32 digit = rest % 52;
        letters.prepend(QChar(digit < 26 ? 'A' + digit : 'a' + digit - 26));
        if (rest < 52)
            break;
    }
    return letters + QString::number(row + 1);
}

std::vector<std::vector<QString>> tableTexts(const Reference<css::text::XTextTable> &table)
{
    const auto names = table->getCellNames();
    std::vector<std::vector<QString>> byName; // each row's cell names, in order
    for (const auto &each : names) {
        const QString name = toQString(each);
        const qint32 row = rowOfName(name);
        if (row < 0)
            continue;
        if (byName.size() <= std::size_t(row))
            byName.resize(std::size_t(row) + 1);
        byName[std::size_t(row)].push_back(name);
    }
    // A row whose cells are named A, B, C, ... without a gap: a cell that a
    // merged cell above covers has no name, and the others keep theirs.
    const auto plain = [&](std::size_t row) {
        for (std::size_t column = 0; column < byName[row].size(); ++column)
            if (byName[row][column] != tableCellName(qint32(column), qint32(row)))
                return false;
        return !byName[row].empty();
    };
    std::vector<std::vector<QString>> rows(byName.size());
    for (std::size_t first = 0; first < byName.size();) {
        std::size_t end = first + 1;
        const bool run = plain(first);
        while (run && end < byName.size() && byName[end].size() == byName[first].size() && plain(end))
            ++end;
        const auto length = static_cast<qint32>(byName[first].size());
        // The office makes an object for each cell it gives, and each one
        // costs more the more it has made in the same call: a few hundred
        // cells a call (100,000 cells in runs of 20,000: 23 s; of 500: 0.4 s).
        const std::size_t chunk = std::max<std::size_t>(1, cellsPerCall / std::max<std::size_t>(1, std::size_t(length)));
        for (std::size_t from = first; from < end; from += chunk) {
            const std::size_t to = std::min(end, from + chunk);
            if (!run || !readRun(table, qint32(from), qint32(to - from), length, rows))
                for (std::size_t row = from; row < to; ++row) {
                    rows[row].clear();
                    for (const QString &name : byName[row])
                        rows[row].push_back(cellText(table, name));
                }
        }
        first = end;
    }
    return rows;
}

} // namespace tablornis
