#include "zip_workbooks.h"

#include <QFile>

#include <array>

namespace tablornis::testing {

namespace {

quint32 crc32(const QByteArray &data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> result{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            result[i] = c;
        }
        return result;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : data)
        c = table[(c ^ static_cast<quint8>(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put16(QByteArray &out, quint32 value)
{
    out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}

void put32(QByteArray &out, quint32 value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The fields that the local header and the central directory share.
void putCommon(QByteArray &out, const QByteArray &name, const QByteArray &data)
{
    put16(out, 20); // version needed
    put16(out, 0);  // flags
    put16(out, 0);  // stored
    put32(out, 0);  // time and date
    put32(out, crc32(data));
    put32(out, static_cast<quint32>(data.size()));
    put32(out, static_cast<quint32>(data.size()));
    put16(out, static_cast<quint32>(name.size()));
    put16(out, 0); // extra field
}

} // namespace

bool writeStoredZip(const QString &path, const std::vector<std::pair<QByteArray, QByteArray>> &entries)
{
    QByteArray archive;
    QByteArray directory;
    for (const auto &[name, data] : entries) {
        const auto offset = static_cast<quint32>(archive.size());
        put32(archive, 0x04034b50);
        putCommon(archive, name, data);
        archive += name + data;
        put32(directory, 0x02014b50);
        put16(directory, 20); // made by
        putCommon(directory, name, data);
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, offset);
        directory += name;
    }
    const auto directoryOffset = static_cast<quint32>(archive.size());
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, static_cast<quint32>(entries.size()));
    put16(archive, static_cast<quint32>(entries.size()));
    put32(archive, static_cast<quint32>(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(archive) == archive.size();
}

bool writeUnpairedSurrogatesWorkbook(const QString &path)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray relations = "http://schemas.openxmlformats.org/package/2006/relationships";
    const QByteArray officeRelations = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray strings[] = {"a_xD801_b&#13;c", "_xDC05_x", "&#13;", "t_xD801__xD801_",
                                  "q&#13;w_xDC05_",  "_xD83D_",  "plain", "end_xDFFF_&#13;"};
    QByteArray shared = head + "<sst xmlns=\"" + main + "\" count=\"8\" uniqueCount=\"8\">";
    for (const QByteArray &text : strings)
        shared += "<si><t xml:space=\"preserve\">" + text + "</t></si>";
    shared += "</sst>";
    QByteArray rows;
    for (int row = 1; row <= 4; ++row) {
        rows += "<row r=\"" + QByteArray::number(row) + "\">";
        for (const char column : {'A', 'B'})
            rows += "<c r=\"" + QByteArray(1, column) + QByteArray::number(row) + "\" t=\"s\"><v>"
                + QByteArray::number((row - 1) * 2 + (column - 'A')) + "</v></c>";
        rows += "</row>";
    }
    const QByteArray type = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    return writeStoredZip(
        path,
        {{"[Content_Types].xml",
          head + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + type + "sheet.main+xml\"/>"
              "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + type + "worksheet+xml\"/>"
              "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"" + type + "sharedStrings+xml\"/></Types>"},
         {"_rels/.rels", head + "<Relationships xmlns=\"" + relations + "\"><Relationship Id=\"rId1\" Type=\""
                             + officeRelations + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
         {"xl/workbook.xml", head + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + officeRelations
                                 + "\"><sheets><sheet name=\"Bad\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          head + "<Relationships xmlns=\"" + relations + "\"><Relationship Id=\"rId1\" Type=\"" + officeRelations
              + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + officeRelations
              + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
         {"xl/worksheets/sheet1.xml", head + "<worksheet xmlns=\"" + main + "\"><sheetData>" + rows + "</sheetData></worksheet>"},
         {"xl/sharedStrings.xml", shared}});
}

} // namespace tablornis::testing
