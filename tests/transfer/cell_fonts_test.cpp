/*
 * Checks that each character of a converted cell shows, in the text table, the font, size, weight,
 * slant, underline and colour of its script that it shows in the sheet. The cases cover several
 * scripts, merged areas, rich text with links and conditional formats. Tests write small flat
 * spreadsheets assembled from XML fragments, convert them in the first paste mode, then open the
 * workbook and the stored document side by side. characterLooks turns a cell into one
 * CharacterLook per character, scriptAt picks which of the three script slots counts, and shown
 * renders that slot as a string, so a mismatch reads as two differing strings. Two tests also
 * alter the document after a passing look proof and expect the exact report.
 */
#include "proof/cell_looks.h"
#include "proof/look_proof.h"
#include "office/document_calls.h"
#include "office/uno_runtime.h"
#include "support/transfer_fixture.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

#include <QFile>

#include <gtest/gtest.h>

using namespace tablornis;
using namespace tablornis::testing;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

// One character as it stands in a sheet's cell or a text table's cell.
struct CharacterLook {
    QChar character;
    QString fonts[3];  // Western, Asian, complex
    // Sizes, weights and postures use the same three script slots as the fonts; sizes and weights
    // stay zero when a value cannot be extracted as a float.
    float sizes[3] = {};
    float weights[3] = {};
    qint32 postures[3] = {};
    qint16 underline = 0;
    // Stays -1 until read; shown prints any negative colour as 0.
    qint32 colour = -1;
    // Empty unless the properties offer HyperLinkURL; linkOf in the rich text test reduces it to
    // one letter per character.
    QString link;
};

// Appends the look of `properties` for each character of `text`.
void appendLooks(std::vector<CharacterLook> &looks, const Reference<css::beans::XPropertySet> &properties, const QString &text)
{
    // The empty suffix reads the Western property, so script 0 reads CharFontName and script 1
    // reads CharFontNameAsian.
    static const char *const suffixes[] = {"", "Asian", "Complex"};
    CharacterLook look;
    for (int script = 0; script < 3; ++script) {
        const auto name = [&](const char *property) {
            return rtl::OUString::createFromAscii(property) + rtl::OUString::createFromAscii(suffixes[script]);
        };
        look.fonts[script] = toQString(properties->getPropertyValue(name("CharFontName")).get<rtl::OUString>());
        // The >>= extraction leaves the zero default in place when the value is not a float.
        properties->getPropertyValue(name("CharHeight")) >>= look.sizes[script];
        properties->getPropertyValue(name("CharWeight")) >>= look.weights[script];
        look.postures[script] = integerOf(properties->getPropertyValue(name("CharPosture")));
    }
    // Underline and colour are read once for all scripts, not per slot.
    properties->getPropertyValue("CharUnderline") >>= look.underline;
    look.colour = integerOf(properties->getPropertyValue("CharColor"));
    if (properties->getPropertySetInfo()->hasPropertyByName("HyperLinkURL"))
        look.link = toQString(properties->getPropertyValue("HyperLinkURL").get<rtl::OUString>());
    // The look is read once and copied to each character, so every character of a portion shares
    // it; an empty text appends nothing.
    for (const QChar character : text) {
        look.character = character;
        looks.push_back(look);
    }
}

// The looks of every character of a cell's text, read portion by portion;
// a sheet's cell of a number, in the look of the cell.
std::vector<CharacterLook> characterLooks(const Reference<css::uno::XInterface> &text)
{
    std::vector<CharacterLook> looks;
    // A sheet cell that is not text (a number, an empty cell or a formula) is read as a whole. Its
    // displayed string, such as " 6.3" for 6.3 in the one-decimal style, takes the cell's own
    // look, and an empty cell gives no looks.
    if (const Reference<css::table::XCell> sheetCell(text, UNO_QUERY); sheetCell.is() && sheetCell->getType() != css::table::CellContentType_TEXT) {
        appendLooks(looks, Reference<css::beans::XPropertySet>(text, UNO_QUERY_THROW),
                    toQString(Reference<css::text::XTextRange>(text, UNO_QUERY_THROW)->getString()));
        return looks;
    }
    const auto paragraphs = Reference<css::container::XEnumerationAccess>(text, UNO_QUERY_THROW)->createEnumeration();
    while (paragraphs->hasMoreElements()) {
        // No break is added before the first character, so a leading empty paragraph adds nothing.
        // Paragraphs "ab" and "c" give a, b, \n, c, with the break in the look of b.
        if (!looks.empty()) { // a paragraph's end, in the look before it
            looks.push_back(looks.back());
            looks.back().character = QLatin1Char('\n');
        }
        // An element without an enumeration of portions is skipped, though the break before it has
        // already been added.
        const Reference<css::container::XEnumerationAccess> paragraph(paragraphs->nextElement(), UNO_QUERY);
        if (!paragraph.is())
            continue;
        const auto portions = paragraph->createEnumeration();
        while (portions->hasMoreElements()) {
            const Reference<css::text::XTextRange> portion(portions->nextElement(), UNO_QUERY_THROW);
            appendLooks(looks, Reference<css::beans::XPropertySet>(portion, UNO_QUERY_THROW), toQString(portion->getString()));
        }
    }
    return looks;
}

// The script a character is shown in, as the sheet and the text document
// both tell it: 0 Latin, 1 Asian, 2 complex; a character of no script of its
// own (digits, spaces, signs) takes the script of the letter before it, or
// of the first after it.
int scriptAt(const std::vector<CharacterLook> &looks, std::size_t at)
{
    // Gives a character's own script: 1 in the listed Asian ranges, 2 in the complex range, 0 for
    // any other letter and -1 for a character that is not a letter.
    const auto own = [&](std::size_t i) {
        const char16_t c = looks[i].character.unicode();
        if ((c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF))
            return 1;
        if (c >= 0x0590 && c <= 0x08FF)
            return 2;
        return looks[i].character.isLetter() ? 0 : -1;
    };
    // Walks back from `at` itself down to 0; decrementing in the condition lets the unsigned index
    // stop at 0 without wrapping. In "项目1" the digit at 2 finds 目 and takes 1; in "Hebrew עברית"
    // the space finds w and takes 0.
    for (std::size_t i = at + 1; i-- > 0;)
        if (own(i) >= 0)
            return own(i);
    // Reached only when nothing at or before `at` has a script: in " lead" the space takes the 0
    // of l. "€5" has no letter on either side and falls through to 0.
    for (std::size_t i = at + 1; i < looks.size(); ++i)
        if (own(i) >= 0)
            return own(i);
    return 0;
}

// What a character shows: its script's font and size, weight and slant, its underline and colour.
QString shown(const std::vector<CharacterLook> &looks, std::size_t at)
{
    const CharacterLook &look = looks[at];
    const int script = scriptAt(looks, at);
    // Bold means a weight above 125, between the normal 100 and bold 150 of the font weight scale.
    // The colour prints in hex, so a plain black character reads like "'x' F 10 pt colour 0".
    return QStringLiteral("'%1' %2 %3 pt%4%5%6 colour %7")
        .arg(look.character)
        .arg(look.fonts[script])
        .arg(double(look.sizes[script]))
        .arg(look.weights[script] > 125 ? QStringLiteral(" bold") : QString())
        .arg(look.postures[script] != 0 ? QStringLiteral(" italic") : QString())
        .arg(look.underline != 0 ? QStringLiteral(" underlined") : QString())
        .arg(std::max(look.colour, 0), 0, 16);
}

// A flat spreadsheet of one sheet "S" whose default cell style is Liberation
// Sans 10 pt with DejaVu Sans as its Asian and complex font; `styles` are
// the automatic styles and `rows` the table rows.
QByteArray flatSheet(const char *styles, const QString &rows)
{
    // The template fixes the font faces, a one-decimal number style N1 with a leading text space,
    // and the named style Marked. `styles` is spliced into the automatic styles and `rows` into
    // table S as UTF-8, so callers give only what varies.
    return QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0" xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:font-face-decls>
 <style:font-face style:name="Liberation Sans" svg:font-family="'Liberation Sans'"/>
 <style:font-face style:name="Liberation Serif" svg:font-family="'Liberation Serif'"/>
 <style:font-face style:name="DejaVu Sans" svg:font-family="'DejaVu Sans'"/>
 <style:font-face style:name="DejaVu Serif" svg:font-family="'DejaVu Serif'"/>
 <style:font-face style:name="DejaVu Sans Mono" svg:font-family="'DejaVu Sans Mono'"/>
</office:font-face-decls>
<office:styles>
 <number:number-style style:name="N1"><number:text> </number:text><number:number number:decimal-places="1" number:min-decimal-places="1" number:min-integer-digits="1" number:grouping="true"/></number:number-style>
 <style:style style:name="Default" style:family="table-cell">
  <style:text-properties style:font-name="Liberation Sans" fo:font-size="10pt" style:font-name-asian="DejaVu Sans" style:font-size-asian="10pt" style:font-name-complex="DejaVu Sans" style:font-size-complex="10pt"/>
 </style:style>
 <style:style style:name="Marked" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:background-color="#ffffcc"/><style:text-properties fo:font-weight="bold"/>
 </style:style>
</office:styles>
<office:automatic-styles>)") + styles + R"(</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="S">)" + rows.toUtf8() + R"(</table:table></office:spreadsheet></office:body></office:document>
)";
}

// A cell of the flat sheet: a text, or a number when `text` is one.
QString cell(const char *style, const QString &text)
{
    // A null style leaves the cell on the default style.
    const QString styled = style ? QStringLiteral(" table:style-name=\"%1\"").arg(QString::fromUtf8(style)) : QString();
    bool number = false;
    // A text that parses whole as a double becomes a float cell with the text as its value. Any
    // other text is HTML-escaped into a string paragraph, so "6.3" is a number while "€5" and "
    // lead" stay strings.
    text.toDouble(&number);
    if (number)
        return QStringLiteral("<table:table-cell%1 office:value-type=\"float\" office:value=\"%2\"/>").arg(styled, text);
    return QStringLiteral("<table:table-cell%1 office:value-type=\"string\"><text:p>%2</text:p></table:table-cell>")
        .arg(styled, text.toHtmlEscaped());
}

class CellFontsTest : public TransferFixture {
protected:
    QString flatWorkbook(const QString &name, const QByteArray &content)
    {
        // A failed open is recorded but the path is still returned. The file is flushed and closed
        // when `file` leaves scope, before the caller converts it.
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path(name);
    }

    // Converts the workbook in Keep Cell Format, expects no report, and
    // gives every cell of its first sheet with the document's cell that
    // stands where it does: (name, sheet's text, document's text).
    void convertAndCompare(const QString &book, const QString &document,
                           const std::function<void(const QString &cell, const Reference<css::uno::XInterface> &sheetCell,
                                                    const Reference<css::uno::XInterface> &documentCell)> &compare)
    {
        EXPECT_TRUE(convertIn(pasteModes[0], book).empty()) << qPrintable(firstReport());
        const auto workbookDoc = openDocument(sharedOfficeContext(), book);
        const auto stored = openDocument(sharedOfficeContext(), outDir() + QStringLiteral("/keep/") + document);
        const Reference<css::sheet::XSpreadsheet> sheet(sheetsOf(workbookDoc)->getByIndex(0), UNO_QUERY_THROW);
        const Reference<css::container::XIndexAccess> tables(
            Reference<css::text::XTextTablesSupplier>(stored, UNO_QUERY_THROW)->getTextTables(), UNO_QUERY_THROW);
        // Exactly one table is expected; a failed ASSERT here returns from this function before
        // any cell is compared.
        ASSERT_EQ(tables->getCount(), 1);
        const Reference<css::text::XTextTable> table(tables->getByIndex(0), UNO_QUERY_THROW);
        const Reference<css::table::XCellRange> cells(table, UNO_QUERY_THROW);
        // The walk follows the table's own size, taking each sheet cell at the same row and
        // column. Names use one letter from A, so they hold only below 26 columns.
        const sal_Int32 rows = table->getRows()->getCount(), columns = table->getColumns()->getCount();
        for (sal_Int32 row = 0; row < rows; ++row)
            for (sal_Int32 column = 0; column < columns; ++column)
                compare(QStringLiteral("%1%2").arg(QChar(u'A' + column)).arg(row + 1), sheet->getCellByPosition(column, row),
                        cells->getCellByPosition(column, row));
        closeDocument(stored, "");
        closeDocument(workbookDoc, "");
    }

    // Every character of every cell shows in the document what it shows in the sheet.
    void expectCharactersAsShown(const QString &book, const QString &document)
    {
        int characters = 0;
        // A failed ASSERT inside the lambda ends only that cell's comparison; the other cells are
        // still compared.
        convertAndCompare(book, document, [&](const QString &name, const auto &sheetCell, const auto &documentCell) {
            const auto sheetLooks = characterLooks(sheetCell);
            const auto documentLooks = characterLooks(documentCell);
            ASSERT_EQ(documentLooks.size(), sheetLooks.size()) << qPrintable(name);
            for (std::size_t i = 0; i < sheetLooks.size(); ++i, ++characters)
                EXPECT_EQ(shown(documentLooks, i), shown(sheetLooks, i)) << qPrintable(name) << " character " << i + 1;
        });
        // Keeps the test from passing with nothing compared, as when every cell was empty.
        EXPECT_GT(characters, 0);
    }
};

TEST_F(CellFontsTest, LeadingSpacesAndTextsOfSeveralScriptsShowTheSheetsFontAndSizeOnEveryCharacter)
{
    // Four groups of equal format, one a column: a monospaced font; a serif
    // font of 12 pt with an Asian serif and a complex size of its own; a bold
    // 9 pt; the default. All show numbers as " 6.3". Each column holds every
    // kind of text, in another order, so that each kind stands at the start,
    // in the middle and at the end of some group.
    const char *styles = R"(
 <style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N1">
  <style:text-properties style:font-name="DejaVu Sans Mono"/></style:style>
 <style:style style:name="ce2" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N1">
  <style:text-properties style:font-name="Liberation Serif" fo:font-size="12pt" style:font-name-asian="DejaVu Serif" style:font-size-asian="12pt" style:font-name-complex="DejaVu Serif" style:font-size-complex="14pt"/></style:style>
 <style:style style:name="ce3" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N1">
  <style:text-properties fo:font-size="9pt" fo:font-weight="bold" style:font-size-asian="9pt" style:font-weight-asian="bold" style:font-size-complex="9pt" style:font-weight-complex="bold"/></style:style>
 <style:style style:name="ce4" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N1"/>
)";
    // Nine kinds: a number; texts that start with a no-break space, a sign or a plain space; Asian
    // texts with a digit or Latin letters; and Latin words followed by Asian or complex ones.
    const QString kinds[] = {QStringLiteral("6.3"),        QString(QChar(0xA0)) + QStringLiteral("x 1"),
                             QStringLiteral("€5"),         QStringLiteral(" lead"),
                             QStringLiteral("项目1"),       QStringLiteral("擅长C++"),
                             QStringLiteral("Total 合計"), QStringLiteral("Japanese 日本語"),
                             QStringLiteral("Hebrew עברית")};
    constexpr int count = std::size(kinds);
    const char *columnStyles[] = {"ce1", "ce2", "ce3", "ce4"};
    QString rows;
    for (int row = 0; row < count; ++row) {
        // Each column is a permutation of the nine kinds: row 0 holds kinds 0, 8, 4 and 2, and row
        // 5 holds 5, 3, 0 and 7.
        const int order[] = {row, count - 1 - row, (row + 4) % count, (row + 2) % count};
        rows += QStringLiteral("<table:table-row>");
        for (int column = 0; column < 4; ++column)
            rows += cell(columnStyles[column], kinds[order[column]]);
        rows += QStringLiteral("</table:table-row>");
    }
    expectCharactersAsShown(flatWorkbook(QStringLiteral("scripts.fods"), flatSheet(styles, rows)), QStringLiteral("scripts_S.odt"));
}

TEST_F(CellFontsTest, ACellBesideAnAreaMergedDownAndAcrossKeepsItsOwnFonts)
{
    // B1:C2 is merged; in row 2 the table keeps one covered cell for it, so
    // the Chinese text's fonts belong to E2, not to D2 beside it.
    const char *styles = R"(
 <style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default">
  <style:text-properties style:font-name="DejaVu Sans Mono" style:font-name-asian="DejaVu Serif"/></style:style>
)";
    // Row 1 holds A1, the merged B1:C2, its covered C1, then D1 and E1. Row 2 holds A2, two
    // covered cells, D2 "abc" and E2 with the Chinese text in ce1.
    const QString rows = QStringLiteral("<table:table-row>") + cell(nullptr, QStringLiteral("top"))
        + QStringLiteral("<table:table-cell table:number-columns-spanned=\"2\" table:number-rows-spanned=\"2\" "
                         "office:value-type=\"string\"><text:p>merged</text:p></table:table-cell><table:covered-table-cell/>")
        + cell(nullptr, QStringLiteral("d")) + cell("ce1", QStringLiteral("e")) + QStringLiteral("</table:table-row><table:table-row>")
        + cell(nullptr, QStringLiteral("x")) + QStringLiteral("<table:covered-table-cell/><table:covered-table-cell/>")
        + cell(nullptr, QStringLiteral("abc")) + cell("ce1", QStringLiteral("项目1")) + QStringLiteral("</table:table-row>");
    const QString book = flatWorkbook(QStringLiteral("merged.fods"), flatSheet(styles, rows));
    EXPECT_TRUE(convertIn(pasteModes[0], book).empty()) << qPrintable(firstReport());
    const auto workbookDoc = openDocument(sharedOfficeContext(), book);
    const auto stored = openDocument(sharedOfficeContext(), outDir() + QStringLiteral("/keep/merged_S.odt"));
    const Reference<css::sheet::XSpreadsheet> sheet(sheetsOf(workbookDoc)->getByIndex(0), UNO_QUERY_THROW);
    const Reference<css::container::XIndexAccess> tables(
        Reference<css::text::XTextTablesSupplier>(stored, UNO_QUERY_THROW)->getTextTables(), UNO_QUERY_THROW);
    const Reference<css::text::XTextTable> table(tables->getByIndex(0), UNO_QUERY_THROW);
    int found = 0;
    // Cells are found by text rather than by position, since the merged area changes the table's
    // layout. "abc" maps back to sheet column 3 and the Chinese text to column 4, both at sheet
    // row index 1.
    for (const auto &name : table->getCellNames()) {
        const auto documentCell = table->getCellByName(name);
        const QString text = toQString(Reference<css::text::XText>(documentCell, UNO_QUERY_THROW)->getString());
        const int column = text == QLatin1String("abc") ? 3 : text == QStringLiteral("项目1") ? 4 : -1;
        if (column < 0)
            continue;
        ++found;
        const auto sheetLooks = characterLooks(sheet->getCellByPosition(column, 1));
        const auto documentLooks = characterLooks(documentCell);
        ASSERT_EQ(documentLooks.size(), sheetLooks.size()) << qPrintable(text);
        for (std::size_t i = 0; i < sheetLooks.size(); ++i)
            EXPECT_EQ(shown(documentLooks, i), shown(sheetLooks, i)) << qPrintable(text) << " character " << i + 1;
    }
    // Both texts must have been found, or the loop compared nothing.
    EXPECT_EQ(found, 2);
    closeDocument(stored, "");
    closeDocument(workbookDoc, "");
}

TEST_F(CellFontsTest, ATextOfSeveralLooksKeepsEachPartsLookAndALinkItsAddressInTheLookOfItsCell)
{
    const char *styles = R"(
 <style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default">
  <style:text-properties fo:color="#c00000" fo:font-size="12pt"/></style:style>
 <style:style style:name="T1" style:family="text"><style:text-properties fo:font-weight="bold" style:font-weight-asian="bold"/></style:style>
 <style:style style:name="T2" style:family="text"><style:text-properties style:font-name="DejaVu Sans Mono" fo:font-size="14pt"/></style:style>
 <style:style style:name="T3" style:family="text"><style:text-properties fo:font-style="italic" fo:color="#0000ff" style:text-underline-style="solid" style:text-underline-width="auto" style:text-underline-color="font-color"/></style:style>
)";
    // Unlike cell, the content goes in unescaped, so it can carry span and link markup.
    const auto text = [](const char *style, const char *content) {
        return QStringLiteral("<table:table-cell%1 office:value-type=\"string\"><text:p>%2</text:p></table:table-cell>")
            .arg(style ? QStringLiteral(" table:style-name=\"%1\"").arg(QString::fromUtf8(style)) : QString(), QString::fromUtf8(content));
    };
    // A1 mixes plain, bold and a larger monospaced span. B1, red 12 pt from ce1, has an italic
    // blue underlined start and a bold end. A2 mixes Asian and Latin under bold, and B2 and A3
    // carry links.
    const QString rows = QStringLiteral("<table:table-row>") + text(nullptr, R"(plain <text:span text:style-name="T1">bold</text:span> <text:span text:style-name="T2">big</text:span>)")
        + text("ce1", R"(<text:span text:style-name="T3">start</text:span> rest <text:span text:style-name="T1">end</text:span>)")
        + QStringLiteral("</table:table-row><table:table-row>")
        + text(nullptr, R"(合計 <text:span text:style-name="T1">粗体 bold</text:span> Total)")
        + text("ce1", R"(see <text:a xlink:href="http://example.org/b">here</text:a>)")
        + QStringLiteral("</table:table-row><table:table-row>")
        + text(nullptr, R"(<text:a xlink:href="http://example.org/a">example</text:a>)") + text(nullptr, "plain")
        + QStringLiteral("</table:table-row>");
    const QString book = flatWorkbook(QStringLiteral("rich.fods"), flatSheet(styles, rows));
    expectCharactersAsShown(book, QStringLiteral("rich_S.odt"));
    // The links keep their addresses.
    const auto stored = openDocument(sharedOfficeContext(), outDir() + QStringLiteral("/keep/rich_S.odt"));
    const Reference<css::container::XIndexAccess> tables(
        Reference<css::text::XTextTablesSupplier>(stored, UNO_QUERY_THROW)->getTextTables(), UNO_QUERY_THROW);
    const Reference<css::table::XCellRange> cells(tables->getByIndex(0), UNO_QUERY_THROW);
    // One letter per character: '-' where there is no link, otherwise the last character of the
    // address, so the two links read as a and b.
    const auto linkOf = [&](sal_Int32 column, sal_Int32 row) {
        QString links;
        for (const CharacterLook &look : characterLooks(cells->getCellByPosition(column, row)))
            links += look.link.isEmpty() ? QStringLiteral("-") : look.link.right(1);
        return links;
    };
    // B2 "see here" gives four characters outside the link and then four inside the link to b; A3
    // gives the seven characters of "example", all inside the link to a.
    EXPECT_EQ(linkOf(1, 1), QStringLiteral("----bbbb"));
    EXPECT_EQ(linkOf(0, 2), QStringLiteral("aaaaaaa"));
    // A part that loses its look in the document is named by the look proof.
    const auto workbookDoc = openDocument(sharedOfficeContext(), book);
    const Reference<css::sheet::XSpreadsheet> sheet(sheetsOf(workbookDoc)->getByIndex(0), UNO_QUERY_THROW);
    // One block whose bounds match the three rows and two columns written; it must pass before the
    // document is changed.
    const std::vector<SheetBlock> blocks{{0, 2, 0, 1}};
    const LookProof proof(sharedOfficeContext(), workbookDoc, sheet, stored, blocks, {0});
    EXPECT_NO_THROW(proof.prove());
    const auto cursor = Reference<css::text::XText>(cells->getCellByPosition(0, 0), UNO_QUERY_THROW)->createTextCursor();
    cursor->gotoStart(false);
    // In A1 "plain bold big", six steps pass "plain " and the next four select "bold". Weight 100
    // is normal, so that span loses its bold only in the document.
    cursor->goRight(6, false);
    cursor->goRight(4, true);
    Reference<css::beans::XPropertySet>(cursor, UNO_QUERY_THROW)->setPropertyValue("CharWeight", css::uno::Any(100.0f));
    try {
        proof.prove();
        ADD_FAILURE() << "no report";
    } catch (const Failure &failure) {
        EXPECT_EQ(failure.description(),
                  QStringLiteral("the document does not show the look of cell A1 (bold (\"bold\") off, not on) as the sheet shows "
                                 "them; it was kept as it is."));
    }
    closeDocument(workbookDoc, "");
    closeDocument(stored, "");
}

// Cells of numbers from 1 to 6 in column A and B, whose conditions give
// those above 3 in A a named style (a pale ground, bold) and those below 3
// in B a style of a ground and a colour: the document shows each cell as the
// condition does, stored as the sheet's own file and as Excel's (whose
// condition sets its ground and colour itself).
TEST_F(CellFontsTest, ConditionalFormatsArriveAsTheSheetShowsThem)
{
    // Column A's cells take Marked when above 3, and column B's take Ground when below 3. Ground
    // is added to the named styles below because the template holds only Default and Marked.
    const char *styles = R"(
 <style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default">
  <style:map style:condition="cell-content()&gt;3" style:apply-style-name="Marked" style:base-cell-address="S.A1"/></style:style>
 <style:style style:name="ce2" style:family="table-cell" style:parent-style-name="Default">
  <style:map style:condition="cell-content()&lt;3" style:apply-style-name="Ground" style:base-cell-address="S.B1"/></style:style>
)";
    QString rows;
    for (int row = 1; row <= 6; ++row)
        rows += QStringLiteral("<table:table-row>") + cell("ce1", QString::number(row)) + cell("ce2", QString::number(row))
            + QStringLiteral("</table:table-row>");
    QByteArray content = flatSheet(styles, rows);
    content.replace("</office:styles>", R"(<style:style style:name="Ground" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:background-color="#ffeb9c"/><style:text-properties fo:color="#9c5700"/></style:style>
</office:styles>)");
    const QString flat = flatWorkbook(QStringLiteral("conditions.fods"), content);
    // The same sheet as Excel's file.
    const QString excel = path(QStringLiteral("conditions.xlsx"));
    {
        const auto workbookDoc = openDocument(sharedOfficeContext(), flat);
        // Stores the same workbook with the xlsx filter; the block closes it before either book is
        // converted.
        css::uno::Sequence<css::beans::PropertyValue> args(1);
        args.getArray()[0].Name = "FilterName";
        args.getArray()[0].Value <<= rtl::OUString("Calc MS Excel 2007 XML");
        Reference<css::frame::XStorable>(workbookDoc, UNO_QUERY_THROW)->storeToURL(toOUString(fileUrl(excel)), args);
        closeDocument(workbookDoc, "");
    }
    for (const QString &book : {flat, excel}) {
        // Cleared for each book, so reports from the flat file's run do not carry into the xlsx
        // run.
        reporter.reports.clear();
        convertAndCompare(book, QStringLiteral("conditions_S.odt"), [&](const QString &name, const auto &, const auto &documentCell) {
            // The row number follows the single column letter, so A5 gives 5. A4 to A6 are marked
            // and B1 and B2 get the ground; every other cell must have a transparent ground, read
            // as -1.
            const int number = name.mid(1).toInt();
            const bool marked = name.startsWith(QLatin1Char('A')) && number > 3;
            const bool ground = name.startsWith(QLatin1Char('B')) && number < 3;
            const Reference<css::beans::XPropertySet> documentCellProperties(documentCell, UNO_QUERY_THROW);
            const qint32 background = documentCellProperties->getPropertyValue("BackTransparent").get<bool>()
                ? -1
                : documentCellProperties->getPropertyValue("BackColor").get<sal_Int32>();
            EXPECT_EQ(background, marked ? 0xFFFFCC : ground ? 0xFFEB9C : -1) << qPrintable(book + QLatin1Char(' ') + name);
            const auto looks = characterLooks(documentCell);
            ASSERT_FALSE(looks.empty());
            // Only the first character is checked, in its Western slot. Marked cells must be bold,
            // B1 and B2 must carry Ground's colour, and every other cell must show 0, which the -1
            // default also becomes.
            EXPECT_EQ(looks.front().weights[0] > 125, marked) << qPrintable(book + QLatin1Char(' ') + name);
            EXPECT_EQ(std::max(looks.front().colour, 0), ground ? 0x9C5700 : 0) << qPrintable(book + QLatin1Char(' ') + name);
        });
    }
}

} // namespace
