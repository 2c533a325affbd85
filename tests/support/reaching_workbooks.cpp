#include "reaching_workbooks.h"

#include "support/zip_workbooks.h"

#include <QFile>
#include <QUrl>

namespace tablornis::testing {

namespace {

// Declares every namespace prefix the helpers use, so any fragment can be dropped in unchanged.
// The root element is left open here and is closed by flat.
const QByteArray flatStart = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
)";

// `shown` goes in unescaped, so it must already be valid XML text.
QByteArray text(const char *shown)
{
    return QByteArray(R"(<table:table-cell office:value-type="string"><text:p>)") + shown + "</text:p></table:table-cell>";
}

// A formula cell with the result the file stored.
QByteArray formula(const QByteArray &formula, const char *stored)
{
    return R"(<table:table-cell table:formula="of:=)" + QString::fromUtf8(formula).toHtmlEscaped().toUtf8() + R"(" office:value-type="string" office:string-value=")"
        + stored + R"("><text:p>)" + stored + "</text:p></table:table-cell>";
}

// A picture (or object) linked from `href`, over A1:B3.
QByteArray frame(const QByteArray &element, const QByteArray &href)
{
    // `element` is "image" or "object" at the call sites and becomes draw:image or draw:object.
    // `href` is inserted unescaped. xlink:show="embed" with actuate="onLoad" asks for the target
    // when the document loads.
    return R"(<draw:frame draw:name="Linked" svg:width="2cm" svg:height="1cm" svg:x="0cm" svg:y="0cm" table:end-cell-address="S.B3" table:end-x="0cm" table:end-y="0cm"><draw:)"
        + element + R"( xlink:href=")" + href + R"(" xlink:type="simple" xlink:show="embed" xlink:actuate="onLoad"/></draw:frame>)";
}

// The frame goes inside the cell ahead of its paragraph, so the cell anchors it and still shows
// `shown`.
QByteArray withFrame(const QByteArray &frameXml, const char *shown)
{
    return R"(<table:table-cell office:value-type="string">)" + frameXml + "<text:p>" + shown + "</text:p></table:table-cell>";
}

// `before` lands right after the table's start tag, ahead of every row. The callers use it for
// table:shapes and table:table-source. No column elements are written; each row holds its cells in
// the given order.
QByteArray sheet(const QByteArray &name, const std::vector<std::vector<QByteArray>> &rows, const QByteArray &before = {})
{
    QByteArray xml = R"(<table:table table:name=")" + name + R"(">)" + before;
    for (const auto &row : rows) {
        xml += "<table:table-row>";
        for (const QByteArray &cell : row)
            xml += cell;
        xml += "</table:table-row>";
    }
    return xml + "</table:table>";
}

// `styles` goes between the root's start and office:body, where automatic and master styles
// belong.
QByteArray flat(const QByteArray &sheets, const QByteArray &styles = {})
{
    return flatStart + styles + "<office:body><office:spreadsheet>" + sheets + "</office:spreadsheet></office:body></office:document>\n";
}

// Returns true only when the file opened and every byte was written. Truncate keeps a rerun from
// leaving the tail of a longer old file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// An .xlsx whose drawing's picture is a link to `href`.
bool writeLinkedPictureXlsx(const QString &path, const QByteArray &href)
{
    // This prefix is shared by the four .rels parts; each part appends its own Relationship and
    // the closing tag.
    const QByteArray relationships = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    // It is joined with "officeDocument", "worksheet", "drawing" and "image" to form each
    // relationship's type.
    const QByteArray type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // The parts chain from _rels/.rels to the workbook, then sheet1, then drawing1. The drawing's
    // blip uses r:link instead of r:embed, and its relationship has TargetMode="External", so the
    // package holds no picture bytes, only `href`. The anchor runs from zero-based column 0, row 1
    // to column 2, row 2. Cells A1 and C3 hold text around it.
    return writeStoredZip(path, {
        {"[Content_Types].xml", R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/drawings/drawing1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawing+xml"/></Types>)"},
        {"_rels/.rels", relationships + R"(<Relationship Id="rId1" Type=")" + type + R"(officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml", R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", relationships + R"(<Relationship Id="rId1" Type=")" + type + R"(worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml", R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>picture</t></is></c></row><row r="3"><c r="C3" t="inlineStr"><is><t>after</t></is></c></row></sheetData><drawing r:id="rId1"/></worksheet>)"},
        {"xl/worksheets/_rels/sheet1.xml.rels", relationships + R"(<Relationship Id="rId1" Type=")" + type + R"(drawing" Target="../drawings/drawing1.xml"/></Relationships>)"},
        {"xl/drawings/drawing1.xml", R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>2</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>2</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:pic><xdr:nvPicPr><xdr:cNvPr id="2" name="P"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill><a:blip r:link="rId1"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic><xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>)"},
        {"xl/drawings/_rels/drawing1.xml.rels", relationships + R"(<Relationship Id="rId1" Type=")" + type + R"(image" Target=")" + href + R"(" TargetMode="External"/></Relationships>)"},
    });
}

} // namespace

// All four decoys lie directly in `folder`. object.ods is the target of the OLE link.
QStringList secretFiles(const QString &folder)
{
    return {folder + QStringLiteral("/secret.png"), folder + QStringLiteral("/secret.ods"), folder + QStringLiteral("/secret.txt"),
            folder + QStringLiteral("/object.ods")};
}

// The results of writing the decoys are ignored; the workbooks are written either way.
ReachingWorkbooks writeReachingWorkbooks(const QString &folder, int port)
{
    const QByteArray web = "http://127.0.0.1:" + QByteArray::number(port);
    const QByteArray here = QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded).toUtf8();
    for (const QString &secret : secretFiles(folder))
        writeFile(secret, secretText.toUtf8());

    // Page layout pm1 gives the header a background image from the web server. The master page
    // "Default" uses pm1 and has header text "h", so the header exists. The whole string is passed
    // to flat as its styles.
    const QByteArray headerImage = R"(<office:automatic-styles><style:page-layout style:name="pm1"><style:header-style><style:header-footer-properties fo:min-height="1cm"><style:background-image xlink:href=")"
        + web + R"(/header.png" xlink:type="simple" xlink:actuate="onLoad"/></style:header-footer-properties></style:header-style></style:page-layout></office:automatic-styles><office:master-styles><style:master-page style:name="Default" style:page-layout-name="pm1"><style:header><text:p>h</text:p></style:header></style:master-page></office:master-styles>)";
    // The sheet is a copy-all link to table S of `href`. Its own cells, `first` then m to q, are
    // the copy the file keeps.
    const auto linkedSheet = [&](const QByteArray &name, const QByteArray &href, const char *first) {
        return sheet(name, {{text(first), text("m")}, {text("n"), text("o")}, {text("p"), text("q")}},
                     R"(<table:table-source table:mode="copy-all" xlink:type="simple" xlink:href=")" + href
                         + R"(" table:filter-name="calc8" table:table-name="S"/>)");
    };
    // A 3×2 grid with `a` in A1 and `b` in B2; the other cells are fixed filler.
    const auto three = [](const char *a, const char *b) {
        return std::vector<std::vector<QByteArray>>{{text(a), text("x")}, {text("y"), text(b)}, {text("z"), text("w")}};
    };
    // The "" in A1 is only a placeholder; it is overwritten at once by the cell that holds the
    // frame.
    auto cellImage = three("", "after");
    cellImage[0][0] = withFrame(frame("image", web + "/cell.png"), "before");
    auto fileImage = three("", "after");
    // The same shape as cellImage, but the picture comes from the decoy file rather than the web.
    fileImage[0][0] = withFrame(frame("image", here + "/secret.png"), "before");
    // A group within a group, each with a linked picture.
    const QByteArray groups = "<table:shapes><draw:g>" + frame("image", here + "/secret.png") + "<draw:g>"
        + frame("image", web + "/grouped.png") + "</draw:g></draw:g></table:shapes>";
    // A linked draw:object whose target is object.ods, shown in A1 with the text "object".
    auto oleLink = three("", "after");
    oleLink[0][0] = withFrame(frame("object", here + "/object.ods"), "object");
    // A one-cell area link pulling S.A1:A1 from secret.ods. PT1S is an ISO 8601 duration of one
    // second, used as the refresh delay.
    const QByteArray areaLink = R"(<table:table-cell office:value-type="string"><table:cell-range-source table:name="S.A1:A1" table:filter-name="calc8" table:last-column-spanned="1" table:last-row-spanned="1" xlink:type="simple" xlink:href=")"
        + here + R"(/secret.ods" table:refresh-delay="PT1S"/><text:p>area</text:p></table:table-cell>)";

    // "cell image.fods" also carries a sheet-level picture in table:shapes, so cell anchors and
    // sheet anchors are both covered. "sheet links.fods" pairs one sheet linked from the web with
    // one linked from a file.
    const std::vector<std::pair<QString, QByteArray>> linking{
        {"cell image.fods", flat(sheet("S", cellImage, "<table:shapes>" + frame("image", web + "/sheet.png") + "</table:shapes>"))},
        {"file image.fods", flat(sheet("S", fileImage))},
        {"grouped images.fods", flat(sheet("S", three("grouped", "b"), groups))},
        {"header image.fods", flat(sheet("S", three("header", "b")), headerImage)},
        {"ole link.fods", flat(sheet("S", oleLink))},
        {"area link.fods", flat(sheet("S", {{areaLink, text("x")}, {text("y"), text("b")}, {text("z"), text("w")}}))},
        {"sheet links.fods", flat(linkedSheet("S", web + "/sheet.ods", "web") + linkedSheet("T", here + "/secret.ods", "file"))},
    };
    // Arguments are separated by ";" as OpenFormula requires. The reference formula uses the
    // external form ['file'#$S.A1]. Each formula cell stores a result that differs from anything
    // the server or the decoys could supply.
    const std::vector<std::pair<QString, QByteArray>> fetching{
        {"web services.fods",
         flat(sheet("S", {{text("web"), formula("COM.MICROSOFT.WEBSERVICE(\"" + web + "/service\")", "stored web")},
                          {text("xml"), formula("COM.MICROSOFT.FILTERXML(COM.MICROSOFT.WEBSERVICE(\"" + web + "/xml\");\"//a\")", "stored xml")},
                          {text("file"), formula("COM.MICROSOFT.WEBSERVICE(\"" + here + "/secret.txt\")", "stored file")}}))},
        {"references.fods",
         flat(sheet("S", {{text("reference"), formula("['" + here + "/secret.ods'#$S.A1]", "stored reference")},
                          {text("dde"), formula("DDE(\"soffice\";\"" + here + "/secret.ods\";\"S.A1\")", "stored dde")},
                          {text("z"), text("w")}}))},
    };
    // Only successful writes are listed, so a test iterates over files that exist.
    ReachingWorkbooks written;
    for (const auto &[name, xml] : linking)
        if (writeFile(folder + QLatin1Char('/') + name, xml))
            written.linking << name;
    // Appended after the seven .fods files, so it always comes last in `linking`.
    if (writeLinkedPictureXlsx(folder + QStringLiteral("/linked picture.xlsx"), web + "/drawing.png"))
        written.linking << QStringLiteral("linked picture.xlsx");
    // These files go to `fetching`, whose results the tests compare with fetchingShows.
    for (const auto &[name, xml] : fetching)
        if (writeFile(folder + QLatin1Char('/') + name, xml))
            written.fetching << name;
    // Filled whether or not the writes succeeded. Each grid repeats the rows built above, with
    // column one's label and column two's stored result, and the references file keeps its plain
    // "z", "w" row.
    written.fetchingShows = {
        {QStringLiteral("web services.fods"), {{"web", "stored web"}, {"xml", "stored xml"}, {"file", "stored file"}}},
        {QStringLiteral("references.fods"), {{"reference", "stored reference"}, {"dde", "stored dde"}, {"z", "w"}}}};
    return written;
}

} // namespace tablornis::testing
