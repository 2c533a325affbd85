/*
 * Reads an OpenDocument spreadsheet's content XML in one pass and collects the results that
 * formula cells stored, by sheet, row and column. odfStoredResults tracks the current sheet, row
 * and column, advancing them by the repeat counts of rows and cells. For each cell with a
 * table:formula it hands the reader to storedResult. That function turns the stored value type
 * into a StoredValue, a number for floats, dates, times and truths, or text for strings and
 * errors, and consumes the cell. addStored records each result over its repeated block, and any
 * XML error discards everything read.
 */
#include "transfer/stored_values.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QTime>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

namespace tablornis {

namespace {

const QString officeNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString tableNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString textNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString calcNamespace = QStringLiteral("urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0");

// A missing, non-numeric, zero or negative count reads as 1. For example, "3" gives 3, and "0" or
// "" give 1.
qint64 repeated(const QXmlStreamAttributes &attributes, const QString &name)
{
    bool ok = false;
    const qint64 count = attributes.value(tableNamespace, name).toLongLong(&ok);
    return ok && count > 0 ? count : 1;
}

// An ISO 8601 duration such as PT12H30M15.5S, in days.
std::optional<double> durationInDays(const QString &text)
{
    // Group 1 is the sign, 2 the days, 3 the hours, 4 the minutes, and 5 the seconds with an
    // optional fraction. Years and months do not match, so they give none.
    static const QRegularExpression duration(
        QStringLiteral(R"(^(-)?P(?:(\d+)D)?(?:T(?:(\d+)H)?(?:(\d+)M)?(?:(\d+(?:\.\d*)?)S)?)?$)"));
    const auto match = duration.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Absent groups read as 0. For PT12H30M15.5S: 12/24 + 30/1440 + 15.5/86400 = 0.5 + 0.0208333 +
    // 0.0001794 ≈ 0.5210127 days.
    const double days = match.captured(2).toDouble() + match.captured(3).toDouble() / 24
        + match.captured(4).toDouble() / 1440 + match.captured(5).toDouble() / 86400;
    return match.capturedLength(1) ? -days : days;
}

// A date, with or without its time, in days from `nullDate`.
std::optional<double> dateInDays(const QString &text, const QDate &nullDate)
{
    // The first ten characters must be a YYYY-MM-DD date. With nullDate 1899-12-30, the date
    // 1900-01-01 gives 2 days.
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    double days = double(nullDate.daysTo(date));
    if (text.size() > 10) {
        // A date followed by anything but 'T' is rejected rather than read as a date alone.
        if (text.at(10) != QLatin1Char('T'))
            return std::nullopt;
        // Only twelve characters, HH:MM:SS.zzz, are kept, so finer fractions are cut to
        // milliseconds. "1900-01-01T12:00:00" adds 0.5, giving 2.5.
        const QTime time = QTime::fromString(text.mid(11).left(12), Qt::ISODateWithMs);
        if (!time.isValid())
            return std::nullopt;
        days += time.msecsSinceStartOfDay() / 86'400'000.0;
    }
    return days;
}

// The text of the cell's paragraphs, up to the cell's end; notes and shapes
// in the cell are left out.
QString cellText(QXmlStreamReader &reader)
{
    QString text;
    int paragraphs = 0;
    // Counts the open text-namespace elements below the cell. An end element met at depth 0 is the
    // cell's own end.
    int depth = 0;
    while (readNextSafely(reader)) {
        if (reader.isEndElement()) {
            if (depth-- == 0)
                break;
        } else if (reader.isCharacters() && depth > 0) {
            text += reader.text();
        } else if (reader.isStartElement()) {
            if (reader.namespaceUri() != textNamespace) {
                // Elements outside the text namespace, such as annotations and drawn shapes, are
                // skipped whole. The reader then stands on their end, so that end element never
                // reaches the depth count.
                reader.skipCurrentElement();
                continue;
            }
            ++depth;
            const auto name = reader.name();
            // Depth 1 is a direct child of the cell, a paragraph or heading. Each one after the
            // first starts a new line.
            if (depth == 1 && paragraphs++ > 0)
                text += QLatin1Char('\n');
            if (name == QLatin1String("s")) {
                const int spaces = reader.attributes().value(textNamespace, QStringLiteral("c")).toInt();
                // A missing or zero `c` gives 1 space, and counts above 1024 are cut to 1024.
                text += QString(std::clamp(spaces, 1, 1024), QLatin1Char(' '));
            }
            else if (name == QLatin1String("tab"))
                text += QLatin1Char('\t');
            else if (name == QLatin1String("line-break"))
                text += QLatin1Char('\n');
        }
    }
    return text;
}

} // namespace

namespace {

// The result the formula cell at the reader stored, read to the cell's end;
// none when it stored none.
std::optional<StoredValue> storedResult(QXmlStreamReader &reader, const QDate &nullDate)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const auto office = [&](const char *name) { return attributes.value(officeNamespace, QLatin1String(name)).toString(); };
    const QString type = office("value-type");
    StoredValue value;
    std::optional<double> number;
    // An error result is recognised by the calcext value type, whatever office:value-type says.
    // Its text is the cell's shown text, read to the cell's end.
    if (attributes.value(calcNamespace, QLatin1String("value-type")) == QLatin1String("error")) {
        value.kind = StoredValue::Kind::Error;
        value.text = cellText(reader);
        return value;
    }
    if (type == QLatin1String("string")) {
        value.kind = StoredValue::Kind::Text;
        // The string-value attribute, when present, is taken over the paragraphs. In that case the
        // reader is still on the cell's start, so it is skipped below. After cellText the reader
        // already stands on the cell's end.
        value.text = attributes.hasAttribute(officeNamespace, QStringLiteral("string-value")) ? office("string-value")
                                                                                              : cellText(reader);
        if (reader.isStartElement())
            reader.skipCurrentElement();
        return value;
    }
    if (type == QLatin1String("boolean")) {
        const QString truth = office("boolean-value");
        value.kind = StoredValue::Kind::Truth;
        // Any text other than "true" or "false" gives no number, so the cell gives no result.
        number = truth == QLatin1String("true") ? 1.0 : truth == QLatin1String("false") ? std::optional(0.0) : std::nullopt;
    } else if (type == QLatin1String("date")) {
        number = dateInDays(office("date-value"), nullDate);
    } else if (type == QLatin1String("time")) {
        number = durationInDays(office("time-value"));
    } else if (type == QLatin1String("float") || type == QLatin1String("percentage") || type == QLatin1String("currency")) {
        bool ok = false;
        number = office("value").toDouble(&ok);
        if (!ok)
            number.reset();
    }
    // The reader is left on the cell's end, so the caller resumes after the cell.
    reader.skipCurrentElement();
    if (!number)
        return std::nullopt;
    value.number = *number;
    return value;
}

} // namespace

StoredSheets odfStoredResults(QIODevice &content, const QDate &nullDate)
{
    StoredSheets all;
    QXmlStreamReader reader(&content);
    QString sheet;
    bool inSheet = false;
    // `row` counts the sheet's rows before the current one, `rowRepeat` is the current row's
    // repeat, and `column` counts the columns already passed in the row.
    qint64 row = 0, rowRepeat = 1, column = 0;
    while (readNextSafely(reader)) {
        if (reader.isEndElement() && reader.namespaceUri() == tableNamespace) {
            // The row advances by its repeat at its end, so a row repeated 4 times moves `row` on
            // by 4.
            if (reader.name() == QLatin1String("table-row"))
                row += rowRepeat;
            else if (reader.name() == QLatin1String("table"))
                inSheet = false;
            continue;
        }
        if (!reader.isStartElement() || reader.namespaceUri() != tableNamespace)
            continue;
        const auto name = reader.name();
        const QXmlStreamAttributes attributes = reader.attributes();
        // A table start while a sheet is open does not restart the sheet.
        if (name == QLatin1String("table") && !inSheet) {
            inSheet = true;
            sheet = attributes.value(tableNamespace, QStringLiteral("name")).toString();
            row = 0;
        } else if (inSheet && name == QLatin1String("table-row")) {
            rowRepeat = repeated(attributes, QStringLiteral("number-rows-repeated"));
            column = 0;
        } else if (inSheet && (name == QLatin1String("table-cell") || name == QLatin1String("covered-table-cell"))) {
            const qint64 columns = repeated(attributes, QStringLiteral("number-columns-repeated"));
            if (attributes.hasAttribute(tableNamespace, QStringLiteral("formula"))) {
                if (auto value = storedResult(reader, nullDate)) {
                    value->row = static_cast<qint32>(std::min<qint64>(row, INT32_MAX));
                    value->column = static_cast<qint32>(std::min<qint64>(column, INT32_MAX));
                    // The result covers the whole repeated block. A cell repeated 3 times in a row
                    // repeated 2 times stands for 6 cells.
                    addStored(all, sheet, *value, rowRepeat, columns);
                }
            } else {
                reader.skipCurrentElement();
            }
            // The column advances by the repeat whether or not the cell held a formula.
            column += columns;
        }
    }
    // Any XML error drops every sheet read so far.
    if (reader.hasError())
        return {};
    return all;
}

} // namespace tablornis
