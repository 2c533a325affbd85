#include "transfer/stored_values.h"

#include "transfer/file_parts.h"

#include <QIODevice>
#include <QXmlStreamReader>

#include <functional>
#include <optional>

namespace tablornis {

namespace {

struct Link {
    QString type; // the last part of the relationship's type, e.g. "worksheet"
    QString part; // the part it names, within the package
};

// Calls `take` with the attributes of each element named `name` in the part;
// false when the part is missing or not read whole.
bool forEachElement(const FileParts &parts, const QString &part, QLatin1String name,
                    const std::function<void(const QXmlStreamAttributes &)> &take)
{
    const auto device = parts.open(part);
    if (!device)
        return false;
    QXmlStreamReader reader(device.get());
    while (readNextSafely(reader))
        if (reader.isStartElement() && reader.name() == name)
            take(reader.attributes());
    return !reader.hasError();
}

// The links of the part `from` to other parts of the package, by their ids;
// links that leave the package are left out.
std::map<QString, Link> linksOf(const FileParts &parts, const QString &from)
{
    const int slash = from.lastIndexOf(QLatin1Char('/'));
    const QString rels = from.left(slash + 1) + QStringLiteral("_rels/") + from.mid(slash + 1) + QStringLiteral(".rels");
    std::map<QString, Link> links;
    const bool whole = forEachElement(parts, rels, QLatin1String("Relationship"), [&](const QXmlStreamAttributes &attributes) {
        if (attributes.value(QStringLiteral("TargetMode")).compare(QLatin1String("External"), Qt::CaseInsensitive) == 0)
            return;
        const QString part = FileParts::resolved(from, attributes.value(QStringLiteral("Target")).toString());
        if (!part.isEmpty())
            links[attributes.value(QStringLiteral("Id")).toString()] = {
                attributes.value(QStringLiteral("Type")).toString().section(QLatin1Char('/'), -1), part};
    });
    return whole ? links : std::map<QString, Link>{};
}

// The value of a relationship id attribute (r:id, in whichever namespace the
// file's flavour gives it).
QString relationshipId(const QXmlStreamAttributes &attributes)
{
    for (const auto &attribute : attributes)
        if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
            return attribute.value().toString();
    return {};
}

// A cell reference such as AB12, counted from 0; none when it is not one.
std::optional<std::pair<qint64, qint64>> cellAt(QStringView reference)
{
    qint64 column = 0;
    qsizetype at = 0;
    for (; at < reference.size() && reference[at].isLetter() && at < 3; ++at)
        column = column * 26 + (reference[at].toUpper().unicode() - 'A' + 1);
    bool ok = false;
    const qint64 row = reference.mid(at).toLongLong(&ok);
    if (at == 0 || !ok || row < 1)
        return std::nullopt;
    return std::pair{row - 1, column - 1};
}

// The sheets of the workbook part in their order: (name, worksheet part).
std::vector<std::pair<QString, QString>> sheetsOf(const FileParts &parts, const QString &workbook)
{
    const auto links = linksOf(parts, workbook);
    std::vector<std::pair<QString, QString>> sheets;
    const bool whole = forEachElement(parts, workbook, QLatin1String("sheet"), [&](const QXmlStreamAttributes &attributes) {
        const auto link = links.find(relationshipId(attributes));
        if (link != links.end() && link->second.type == QLatin1String("worksheet"))
            sheets.emplace_back(attributes.value(QStringLiteral("name")).toString(), link->second.part);
    });
    return whole ? sheets : decltype(sheets){};
}

// The stored result of a formula cell: its type and its value's text.
std::optional<StoredValue> storedResult(const QString &type, const QString &stored)
{
    StoredValue value;
    bool ok = true;
    if (type.isEmpty() || type == QLatin1String("n"))
        value.number = stored.toDouble(&ok);
    else if (type == QLatin1String("b")) {
        value.kind = StoredValue::Kind::Truth;
        value.number = stored.trimmed().toDouble(&ok) != 0 ? 1 : 0;
    } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
        value.kind = type == QLatin1String("e") ? StoredValue::Kind::Error : StoredValue::Kind::Text;
        value.text = stored;
    } else {
        return std::nullopt;
    }
    return ok ? std::optional(value) : std::nullopt;
}

// Adds the stored results of the worksheet's formula cells to `all`.
bool readWorksheet(QIODevice &device, const QString &sheet, StoredSheets &all)
{
    QXmlStreamReader reader(&device);
    qint64 row = -1, column = -1;
    while (readNextSafely(reader)) {
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("row")) {
            bool ok = false;
            const qint64 given = reader.attributes().value(QStringLiteral("r")).toLongLong(&ok);
            row = ok && given > 0 ? given - 1 : row + 1;
            column = -1;
            continue;
        }
        if (reader.name() != QLatin1String("c"))
            continue;
        const auto attributes = reader.attributes();
        const auto at = cellAt(attributes.value(QStringLiteral("r")));
        row = at ? at->first : std::max<qint64>(row, 0);
        column = at ? at->second : column + 1;
        const QString type = attributes.value(QStringLiteral("t")).toString();
        bool formula = false;
        std::optional<QString> stored;
        while (readNextSafely(reader) && !(reader.isEndElement() && reader.name() == QLatin1String("c"))) {
            if (!reader.isStartElement())
                continue;
            if (reader.name() == QLatin1String("f"))
                formula = true;
            if (reader.name() == QLatin1String("v"))
                stored = reader.readElementText();
            else
                reader.skipCurrentElement();
        }
        if (!formula || !stored)
            continue;
        if (auto value = storedResult(type, *stored)) {
            value->row = static_cast<qint32>(std::min<qint64>(row, INT32_MAX));
            value->column = static_cast<qint32>(std::min<qint64>(column, INT32_MAX));
            addStored(all, sheet, *value, 1, 1);
        }
    }
    return !reader.hasError();
}

} // namespace

StoredSheets ooxmlStoredResults(const FileParts &parts)
{
    StoredSheets all;
    QString workbook;
    for (const auto &[id, link] : linksOf(parts, {}))
        if (link.type == QLatin1String("officeDocument"))
            workbook = link.part;
    if (workbook.isEmpty())
        return all;
    for (const auto &[sheet, part] : sheetsOf(parts, workbook)) {
        const auto device = parts.open(part);
        if (device && !readWorksheet(*device, sheet, all))
            all.erase(sheet);
    }
    return all;
}

} // namespace tablornis
