/*
 * Checks odfStoredResults, which reads an ODF spreadsheet content stream and gives, per sheet
 * name, each formula cell's stored result with its row, column and kind. It also checks
 * FileParts::resolved, which turns a package link target into a part name. fromContent wraps a
 * sheet body in a namespaced content root and reads it from a QBuffer. formulaCell builds a cell
 * with a formula, so only cells made by it should yield results.
 */
#include "transfer/file_parts.h"
#include "transfer/stored_values.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace tablornis;

namespace {

// Day 0 for date and time numbers, so 2020-02-29T06:00:00 becomes 43890.25 and PT36H becomes 1.5.
const QDate nullDate(1899, 12, 30);

StoredSheets fromContent(const QByteArray &body, const QByteArray &before = {})
{
    // `before` lets a test put a prolog or DOCTYPE ahead of the root.
    QByteArray xml = before + R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0"><office:body><office:spreadsheet>)"
        + body + "</office:spreadsheet></office:body></office:document-content>";
    QBuffer buffer(&xml);
    buffer.open(QIODevice::ReadOnly);
    return odfStoredResults(buffer, nullDate);
}

QByteArray formulaCell(const QByteArray &attributes, const QByteArray &inside = "<text:p>x</text:p>")
{
    // The raw string's x delimiter lets the literal hold quotes and parentheses.
    return R"x(<table:table-cell table:formula="of:=NOW()" )x" + attributes + ">" + inside + "</table:table-cell>";
}

TEST(StoredValuesTest, AnOdsFormulaGivesItsStoredResultOfEachTypeAtItsCell)
{
    // The covered cell still takes column 1, so the next formula lands in column 2. The row group
    // does not restart counting, so its row is row 1. For the text cell, text:s with c="2" gives
    // two spaces, the annotation is skipped and paragraphs join with "\n".
    const auto sheets = fromContent(R"(<table:table table:name="S"><table:table-row>)"
                                    + formulaCell(R"(office:value-type="float" office:value="0.25")")
                                    + R"(<table:covered-table-cell/>)"
                                    + formulaCell(R"(office:value-type="date" office:date-value="2020-02-29T06:00:00")")
                                    + "</table:table-row><table:table-row-group><table:table-row>"
                                    + formulaCell(R"(office:value-type="time" office:time-value="PT36H00M00S")")
                                    + formulaCell(R"(office:value-type="boolean" office:boolean-value="true")")
                                    + formulaCell(R"(office:value-type="string")",
                                                  R"(<text:p>a<text:s text:c="2"/>b</text:p><office:annotation><text:p>note</text:p></office:annotation><text:p>c</text:p>)")
                                    + formulaCell(R"(office:value-type="string" office:string-value="" calcext:value-type="error")",
                                                  "<text:p>#N/A</text:p>")
                                    + R"(<table:table-cell office:value-type="float" office:value="3"><text:p>3</text:p></table:table-cell>)"
                                    + "</table:table-row></table:table-row-group></table:table>");
    ASSERT_EQ(sheets.count(QStringLiteral("S")), 1u);
    const auto &values = sheets.at(QStringLiteral("S"));
    ASSERT_EQ(values.size(), 6u); // the plain value is no formula
    using Kind = StoredValue::Kind;
    const struct {
        qint32 row, column;
        Kind kind;
        double number;
        const char *text;
    } expected[] = {{0, 0, Kind::Number, 0.25, ""},       {0, 2, Kind::Number, 43890.25, ""}, {1, 0, Kind::Number, 1.5, ""},
                    {1, 1, Kind::Truth, 1, ""},           {1, 2, Kind::Text, 0, "a  b\nc"},   {1, 3, Kind::Error, 0, "#N/A"}};
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i].row, expected[i].row) << i;
        EXPECT_EQ(values[i].column, expected[i].column) << i;
        EXPECT_EQ(values[i].kind, expected[i].kind) << i;
        EXPECT_DOUBLE_EQ(values[i].number, expected[i].number) << i;
        EXPECT_EQ(values[i].text.toStdString(), expected[i].text) << i;
    }
}

TEST(StoredValuesTest, RepeatedCellsAreEachStoredWithinTheSheet)
{
    // The first row, repeated three times, gives the formula in columns 2 and 3 of rows 0–2, which
    // makes six results. The second row's huge repeats are cut to the sheet's limits: after 16383
    // blank cells only column 16383 remains, for rows 3 through 1,048,575, which makes 1,048,573
    // results.
    const auto sheets = fromContent(
        R"(<table:table table:name="S"><table:table-row table:number-rows-repeated="3"><table:table-cell table:number-columns-repeated="2"/>)"
        + formulaCell(R"(table:number-columns-repeated="2" office:value-type="float" office:value="1")")
        + R"(</table:table-row><table:table-row table:number-rows-repeated="999999999"><table:table-cell table:number-columns-repeated="16383"/>)"
        + formulaCell(R"(table:number-columns-repeated="99999" office:value-type="float" office:value="2")")
        + "</table:table-row></table:table>");
    const auto &values = sheets.at(QStringLiteral("S"));
    // 3 rows of 2, then one to the sheet's last row in its last column
    ASSERT_EQ(values.size(), 6u + 1'048'573u);
    // The results run row by row: (0,2), (0,3) up to (2,3), then the long column.
    EXPECT_EQ(values[0].row, 0);
    EXPECT_EQ(values[0].column, 2);
    EXPECT_EQ(values[5].row, 2);
    EXPECT_EQ(values[5].column, 3);
    EXPECT_EQ(values[6].row, 3);
    EXPECT_EQ(values[6].column, 16383);
    EXPECT_EQ(values.back().row, 1'048'575);
    EXPECT_EQ(values.back().number, 2);
}

// A file from others that declares entities, or is not well-formed, gives
// nothing: the office's own results stand.
TEST(StoredValuesTest, AFileThatDeclaresEntitiesOrIsBrokenGivesNothing)
{
    // A value that refers to the entity declared in the prolog below.
    const QByteArray cell = formulaCell(R"(office:value-type="string" office:string-value="&e;")");
    const QByteArray sheet = R"(<table:table table:name="S"><table:table-row>)" + cell + "</table:table-row></table:table>";
    EXPECT_TRUE(fromContent(sheet, R"(<?xml version="1.0"?><!DOCTYPE d [<!ENTITY e "boom">]>)").empty());
    // Cutting the last ten bytes leaves the XML unclosed.
    EXPECT_TRUE(fromContent(sheet.left(sheet.size() - 10)).empty());
    // The same sheet with the reference replaced gives results, so the empty results above come
    // from the entity and the truncation alone.
    EXPECT_FALSE(fromContent(QByteArray(sheet).replace("&e;", "ok")).empty());
}

TEST(StoredValuesTest, APackagesLinksLeadOnlyToItsOwnParts)
{
    // Each case gives the linking part, the target and the expected part; "" means the target is
    // refused. A leading "/" starts from the package root, %20 is decoded, and "." and ".." are
    // resolved, but a path that climbs above the root is refused.
    const struct {
        const char *from, *target, *part;
    } cases[] = {{"", "xl/workbook.xml", "xl/workbook.xml"},
                 {"xl/workbook.xml", "worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
                 {"xl/workbook.xml", "/xl/worksheets/sheet%201.xml", "xl/worksheets/sheet 1.xml"},
                 {"xl/workbook.xml", "../other.xml", "other.xml"},
                 {"xl/workbook.xml", "./a/../b.xml", "xl/b.xml"},
                 {"xl/workbook.xml", "../../etc/passwd", ""},
                 {"", "../secret.xml", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(FileParts::resolved(QString::fromUtf8(c.from), QString::fromUtf8(c.target)).toStdString(), c.part)
            << c.from << " -> " << c.target;
}

} // namespace
