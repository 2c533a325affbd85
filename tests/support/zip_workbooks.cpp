/*
 * Builds zip packages byte by byte, without compression, and uses them to write small .xlsx and
 * .ods files whose XML a test sets exactly, so cells can hold content or stored results that the
 * office itself would not write. writeStoredZip lays down each entry as a local header, its name
 * and its bytes. It collects a matching central-directory record carrying that header's offset,
 * then appends the directory and the end record; crc32, put16, put32 and putCommon supply the
 * little-endian fields. writeXlsx wraps given sheet XML in the content types, relationships and
 * workbook parts, while the public writers only build that sheet XML or, for .ods, the content and
 * manifest.
 */
#include "zip_workbooks.h"

#include <QFile>
#include <QUrl>

#include <array>

namespace tablornis::testing {

namespace {

// The zip CRC-32: the register starts as all ones and is inverted at the end. The 256-entry table
// is built once, on the first call, each entry being its byte run through eight shift-and-xor
// steps, so each input byte then costs one lookup.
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

// Zip fields are little-endian, so 0x1234 is appended as the bytes 0x34 then 0x12; only the low 16
// bits of value are written.
void put16(QByteArray &out, quint32 value)
{
    out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}

// Low half first, so a 32-bit field is little-endian as well.
void put32(QByteArray &out, quint32 value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The fields that the local header and the central directory share.
void putCommon(QByteArray &out, const QByteArray &name, const QByteArray &data)
{
    // Version 20 with method 0 (stored) means the bytes stand as they are. The compressed and
    // uncompressed sizes are therefore both data.size(), and the zero time and date make two runs
    // write the same bytes.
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

// Entries keep the order given, which matters for ODF, whose mimetype entry must come first. The
// whole archive is built in memory, and false comes back if the file cannot be opened or is not
// fully written.
bool writeStoredZip(const QString &path, const std::vector<std::pair<QByteArray, QByteArray>> &entries)
{
    QByteArray archive;
    QByteArray directory;
    for (const auto &[name, data] : entries) {
        // Offset of this local header from the start of the file, recorded in the entry's
        // directory record so a reader can reach the entry from the directory.
        const auto offset = static_cast<quint32>(archive.size());
        put32(archive, 0x04034b50);
        putCommon(archive, name, data);
        // The extra field length is zero, so the name and then the data follow the header
        // directly.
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
    // The directory starts right after the last entry's data, and the end record points at this
    // offset.
    const auto directoryOffset = static_cast<quint32>(archive.size());
    archive += directory;
    // End record: this disk and the directory's disk are both 0, the entry count is given for this
    // disk and in total, then the directory's size and offset, then a zero comment length.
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

namespace {

const QByteArray xmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const QByteArray mainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray packageRelations = "http://schemas.openxmlformats.org/package/2006/relationships";
const QByteArray officeRelations = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const QByteArray spreadsheetType = "application/vnd.openxmlformats-officedocument.spreadsheetml.";

// The target is relative to the part that owns the relationship list; with external set,
// TargetMode marks it as outside the package, as the linked book's file URL is.
QByteArray relationship(const QByteArray &id, const QByteArray &type, const QByteArray &target, bool external = false)
{
    return "<Relationship Id=\"" + id + "\" Type=\"" + officeRelations + "/" + type + "\" Target=\"" + target + "\""
        + (external ? " TargetMode=\"External\"" : "") + "/>";
}

QByteArray relationships(const QByteArray &list)
{
    return xmlHead + "<Relationships xmlns=\"" + packageRelations + "\">" + list + "</Relationships>";
}

// toHtmlEscaped turns &, <, > and double quotes into entities, so the result fits both element
// text and a double-quoted attribute.
QByteArray escaped(const QByteArray &text)
{
    return QString::fromUtf8(text).toHtmlEscaped().toUtf8();
}

// An .xlsx of one sheet `name` whose sheet data is `rows`; with `sharedStrings`
// and with `linkedBook`, a workbook linked to that file as its external book [1],
// whose sheet "Sheet1" held `linkedA1` in A1 when the link was last updated.
bool writeXlsx(const QString &path, const QByteArray &name, const QByteArray &rows, const QByteArray &sharedStrings,
               const QByteArray &linkedBook = {}, const QByteArray &linkedA1 = {})
{
    // The ids tie the parts together: rId1 is the sheet, rId2 the shared strings and rId3 the
    // external link, and workbook.xml names rId1 and rId3. Each optional part gets its override,
    // its relationship and its entry together, or none of them.
    const bool linked = !linkedBook.isEmpty();
    QByteArray types = xmlHead + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + spreadsheetType + "sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + spreadsheetType + "worksheet+xml\"/>";
    QByteArray workbookRelations = relationship("rId1", "worksheet", "worksheets/sheet1.xml");
    if (!sharedStrings.isEmpty()) {
        types += "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"" + spreadsheetType + "sharedStrings+xml\"/>";
        workbookRelations += relationship("rId2", "sharedStrings", "sharedStrings.xml");
    }
    if (linked) {
        types += "<Override PartName=\"/xl/externalLinks/externalLink1.xml\" ContentType=\"" + spreadsheetType
            + "externalLink+xml\"/>";
        workbookRelations += relationship("rId3", "externalLink", "externalLinks/externalLink1.xml");
    }
    std::vector<std::pair<QByteArray, QByteArray>> parts{
        {"[Content_Types].xml", types + "</Types>"},
        {"_rels/.rels", relationships(relationship("rId1", "officeDocument", "xl/workbook.xml"))},
        {"xl/workbook.xml", xmlHead + "<workbook xmlns=\"" + mainNamespace + "\" xmlns:r=\"" + officeRelations
                                + "\"><sheets><sheet name=\"" + name + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                                + (linked ? "<externalReferences><externalReference r:id=\"rId3\"/></externalReferences>" : "")
                                + "</workbook>"},
        {"xl/_rels/workbook.xml.rels", relationships(workbookRelations)},
        {"xl/worksheets/sheet1.xml",
         xmlHead + "<worksheet xmlns=\"" + mainNamespace + "\"><sheetData>" + rows + "</sheetData></worksheet>"}};
    if (!sharedStrings.isEmpty())
        parts.emplace_back("xl/sharedStrings.xml", sharedStrings);
    if (linked) {
        // The external link's own relationship list reuses rId1, which is scoped to that part, and
        // points outside the package at linkedBook; the cached sheetDataSet gives Sheet1!A1 the
        // text linkedA1.
        parts.emplace_back("xl/externalLinks/externalLink1.xml",
                           xmlHead + "<externalLink xmlns=\"" + mainNamespace + "\" xmlns:r=\"" + officeRelations
                               + "\"><externalBook r:id=\"rId1\"><sheetNames><sheetName val=\"Sheet1\"/></sheetNames>"
                                 "<sheetDataSet><sheetData sheetId=\"0\"><row r=\"1\"><cell r=\"A1\" t=\"str\"><v>"
                               + linkedA1 + "</v></cell></row></sheetData></sheetDataSet></externalBook></externalLink>");
        parts.emplace_back("xl/externalLinks/_rels/externalLink1.xml.rels",
                           relationships(relationship("rId1", "externalLinkPath", linkedBook, true)));
    }
    return writeStoredZip(path, parts);
}

} // namespace

bool writeUnpairedSurrogatesWorkbook(const QString &path)
{
    // The XML parser turns each &#13; into a carriage return, while the _xHHHH_ escapes are left
    // for the spreadsheet reader to turn into single UTF-16 units.
    const QByteArray strings[] = {"a_xD801_b&#13;c", "_xDC05_x", "&#13;", "t_xD801__xD801_",
                                  "q&#13;w_xDC05_",  "_xD83D_",  "plain", "end_xDFFF_&#13;"};
    QByteArray shared = xmlHead + "<sst xmlns=\"" + mainNamespace + "\" count=\"8\" uniqueCount=\"8\">";
    for (const QByteArray &text : strings)
        shared += "<si><t xml:space=\"preserve\">" + text + "</t></si>";
    shared += "</sst>";
    QByteArray rows;
    // Four rows of two cells refer to the eight strings in order: a cell gets (row - 1) * 2 plus 0
    // for A or 1 for B, so B3 gets 2 * 2 + 1 = 5, the sixth string.
    for (int row = 1; row <= 4; ++row) {
        rows += "<row r=\"" + QByteArray::number(row) + "\">";
        for (const char column : {'A', 'B'})
            rows += "<c r=\"" + QByteArray(1, column) + QByteArray::number(row) + "\" t=\"s\"><v>"
                + QByteArray::number((row - 1) * 2 + (column - 'A')) + "</v></c>";
        rows += "</row>";
    }
    return writeXlsx(path, "Bad", rows, shared);
}

bool writeStoredResultsXlsx(const QString &path, const std::vector<StoredResult> &cells, const QString &linkedBook,
                            const QByteArray &linkedA1)
{
    QByteArray rows;
    // Rows count from 1, so cells[0] lands in A1 and cells[2] in A3; an empty type writes no t
    // attribute, which the format reads as a number.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const QByteArray row = QByteArray::number(qulonglong(i + 1));
        const StoredResult &cell = cells[i];
        rows += "<row r=\"" + row + "\"><c r=\"A" + row + "\"" + (cell.type.isEmpty() ? "" : " t=\"" + cell.type + "\"")
            + ">" + (cell.formula.isEmpty() ? QByteArray() : "<f>" + escaped(cell.formula) + "</f>") + "<v>"
            + escaped(cell.stored) + "</v></c></row>";
    }
    // No shared strings part is written; linkedBook becomes an encoded file URL, the form an
    // external relationship target takes.
    return writeXlsx(path, "Stored", rows, {}, QUrl::fromLocalFile(linkedBook).toEncoded(), linkedA1);
}

bool writeStoredResultsOds(const QString &path, const std::vector<StoredResult> &cells)
{
    QByteArray rows;
    for (const StoredResult &cell : cells) {
        // An error is written as the office writes it: a string with the error's text.
        const QByteArray type = cell.type == "error" ? "string" : cell.type;
        // The type chooses where the value goes: float with stored 2.5 gives office:value="2.5",
        // boolean with true gives office:boolean-value="true", and an error gets an empty string
        // value with calcext:value-type="error", its text standing only in text:p.
        const QByteArray value = cell.type == "error" ? " office:string-value=\"\" calcext:value-type=\"error\""
            : type == "string"                        ? " office:string-value=\"" + escaped(cell.stored) + "\""
            : type == "date" || type == "boolean"     ? " office:" + type + "-value=\"" + cell.stored + "\""
                                                      : " office:value=\"" + cell.stored + "\"";
        rows += "<table:table-row><table:table-cell table:formula=\"" + escaped(cell.formula)
            + "\" office:value-type=\"" + type + "\"" + value + "><text:p>" + escaped(cell.stored)
            + "</text:p></table:table-cell></table:table-row>";
    }
    const QByteArray office = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
    const QByteArray content = xmlHead + "<office:document-content xmlns:office=\"" + office
        + "\" xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
          " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
          " xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\""
          " xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" office:version=\"1.2\">"
          "<office:body><office:spreadsheet><table:table table:name=\"Stored\">"
        + rows + "</table:table></office:spreadsheet></office:body></office:document-content>";
    const QByteArray mime = "application/vnd.oasis.opendocument.spreadsheet";
    const QByteArray manifest = xmlHead
        + "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
          "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"" + mime + "\"/>"
          "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/></manifest:manifest>";
    // mimetype goes first and stored, with no trailing newline, as ODF packages require; the
    // manifest lists the package's media type and content.xml.
    return writeStoredZip(path, {{"mimetype", mime}, {"META-INF/manifest.xml", manifest}, {"content.xml", content}});
}

} // namespace tablornis::testing
