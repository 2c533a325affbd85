#include "paste/html_cells.h"
#include "proof/paste_proof.h"
#include "office/document_calls.h"
#include "office/uno_runtime.h"
#include "support/transfer_fixture.h"

#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

using Grid = std::vector<std::vector<QString>>;

// `rows` × `columns` texts "<row>.<column>", counted from 1.
Grid grid(int rows, int columns)
{
    Grid texts{std::size_t(rows), std::vector<QString>(std::size_t(columns))};
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            texts[std::size_t(row)][std::size_t(column)] = QStringLiteral("%1.%2").arg(row + 1).arg(column + 1);
    return texts;
}

// Texts whose line breaks the office's copies and the text document's
// imports are known to lose or to break on.
const char *const lineBreakTexts[] = {
    "a\nLine as well\n", "\t\n value with tabs \n", "\nlead", "one\n\ntwo", "tab\t\nbreak",
    "x \ny", "\n", "two\n\n", " \t \nz", "<br>\n&amp;\t\n\"q\"",
};

class CellTextsTest : public TransferFixture {
protected:
    // Converts the workbook in the mode with blocks of five rows of three
    // columns and expects no report and every cell of the first table as the
    // workbook shows it (read again from the stored document).
    void expectShown(const PasteMode &mode, const QString &book, const QString &document, int rows)
    {
        PasteLimits limits;
        limits.tableCells = 3 * 5;
        limits.plainCells = 3 * 5;
        reporter.reports.clear();
        EXPECT_TRUE(convertIn(mode, book, limits).empty()) << mode.name << ": " << qPrintable(firstReport());
        const Grid shown = readWorkbook(sharedOfficeContext(), book).front().cells;
        const auto content = stored(mode, document);
        ASSERT_EQ(content.tables, 1) << mode.name;
        ASSERT_EQ(content.firstTable.size(), std::size_t(rows)) << mode.name;
        for (int row = 0; row < rows; ++row)
            EXPECT_EQ(content.firstTable[std::size_t(row)], shown[std::size_t(row)]) << mode.name << " row " << row + 1;
    }
};

TEST_F(CellTextsTest, TextsWithLineBreaksArriveInEveryTableModeAsTheSheetShowsThem)
{
    // In the middle rows of a sheet of several blocks; an .xlsx keeps a tab
    // before a line break, which the office's own cells drop on entry.
    SheetData sheet{QStringLiteral("L"), {}, false, {}, grid(24, 3)};
    for (std::size_t i = 0; i < std::size(lineBreakTexts); ++i)
        sheet.cells.emplace_back(QStringLiteral("%1%2").arg(QChar(u'A' + int(i % 3))).arg(8 + i / 3),
                                 QString::fromUtf8(lineBreakTexts[i]));
    for (const QString &name : {QStringLiteral("breaks.ods"), QStringLiteral("breaks.xlsx")}) {
        const QString book = workbook(name, {sheet});
        if (name.endsWith(QLatin1String(".xlsx"))) {
            ASSERT_EQ(readWorkbook(sharedOfficeContext(), book).front().cells[8][1], QStringLiteral("tab\t\nbreak"));
        }
        for (const PasteMode &mode : {pasteModes[0], pasteModes[1]})
            expectShown(mode, book, QStringLiteral("breaks_L.odt"), 24);
    }
}

TEST_F(CellTextsTest, MergedAreasReachingPastTheUsedAreaKeepEachTextInItsCell)
{
    // The used area ends at G and at row 4; the merged areas reach to J and row 6.
    SheetData sheet{QStringLiteral("M"),
                    {{QStringLiteral("A1"), QStringLiteral("foo")},
                     {QStringLiteral("G2"), QStringLiteral("horiz")},
                     {QStringLiteral("A4"), QStringLiteral("vert")},
                     {QStringLiteral("C3"), QStringLiteral("c3")}}};
    sheet.merged = {QStringLiteral("G2:J2"), QStringLiteral("A4:A6")};
    // Merged areas whose first column is hidden, across a cut between blocks:
    // the RTF's cells after them once took their neighbours' texts.
    SheetData hidden{QStringLiteral("H"), {}, false, {}, grid(30, 8)};
    hidden.merged = {QStringLiteral("C3:E6"), QStringLiteral("C12:D12"), QStringLiteral("F14:G19")};
    hidden.hiddenColumns = {2, 5};
    for (const QString &name : {QStringLiteral("past.ods"), QStringLiteral("past.xlsx")}) {
        const QString book = workbook(name, {sheet, hidden});
        for (const PasteMode &mode : {pasteModes[0], pasteModes[1]}) {
            reporter.reports.clear();
            PasteLimits limits;
            limits.plainCells = 8 * 10;
            limits.tableCells = 8 * 10;
            EXPECT_TRUE(convertIn(mode, book, limits).empty()) << mode.name << ": " << qPrintable(firstReport());
            // Each text in its cell: G2 merged to J is the last of its row.
            const auto writer = openDocument(sharedOfficeContext(), outDir() + QLatin1Char('/') + QString::fromUtf8(mode.name)
                                                                        + QStringLiteral("/past_M.odt"));
            const css::uno::Reference<css::container::XIndexAccess> tables(
                css::uno::Reference<css::text::XTextTablesSupplier>(writer, css::uno::UNO_QUERY_THROW)->getTextTables(),
                css::uno::UNO_QUERY_THROW);
            ASSERT_EQ(tables->getCount(), 1) << mode.name;
            const css::uno::Reference<css::text::XTextTable> table(tables->getByIndex(0), css::uno::UNO_QUERY_THROW);
            for (const auto &[name, text] : {std::pair{"A1", "foo"}, std::pair{"G2", "horiz"}, std::pair{"C3", "c3"},
                                             std::pair{"A4", "vert"}, std::pair{"B1", ""}, std::pair{"J1", ""}})
                EXPECT_EQ(toQString(css::uno::Reference<css::text::XText>(table->getCellByName(rtl::OUString::createFromAscii(name)),
                                                                          css::uno::UNO_QUERY_THROW)->getString()),
                          QString::fromUtf8(text))
                    << mode.name << " " << name;
            EXPECT_FALSE(table->getCellByName("H2").is()) << mode.name;
            closeDocument(writer, "");
        }
    }
}

TEST_F(CellTextsTest, MergedAreasPastTheUsedAreaAcrossSeveralRowsKeepEachTextInItsCell)
{
    // The used area ends at G4: B3:C5 and E4:E6 reach below it, G3:J3 beside it.
    SheetData sheet{QStringLiteral("M"),
                    {{QStringLiteral("A1"), QStringLiteral("top")},
                     {QStringLiteral("B3"), QStringLiteral("foo")},
                     {QStringLiteral("G3"), QStringLiteral("horiz")},
                     {QStringLiteral("E4"), QStringLiteral("vert")}}};
    sheet.merged = {QStringLiteral("B3:C5"), QStringLiteral("G3:J3"), QStringLiteral("E4:E6")};
    for (const QString &name : {QStringLiteral("reach.ods"), QStringLiteral("reach.xlsx")}) {
        const QString book = workbook(name, {sheet});
        for (const PasteMode &mode : {pasteModes[0], pasteModes[1]}) {
            reporter.reports.clear();
            EXPECT_TRUE(convertIn(mode, book).empty()) << mode.name << ": " << qPrintable(firstReport());
            // The texts of the table's cells, by their names (a table with
            // merged cells has rows of different lengths).
            const auto writer = openDocument(sharedOfficeContext(), outDir() + QLatin1Char('/') + QString::fromUtf8(mode.name)
                                                                        + QStringLiteral("/reach_M.odt"));
            const css::uno::Reference<css::container::XIndexAccess> tables(
                css::uno::Reference<css::text::XTextTablesSupplier>(writer, css::uno::UNO_QUERY_THROW)->getTextTables(),
                css::uno::UNO_QUERY_THROW);
            ASSERT_EQ(tables->getCount(), 1) << mode.name;
            const css::uno::Reference<css::text::XTextTable> table(tables->getByIndex(0), css::uno::UNO_QUERY_THROW);
            std::vector<QString> cells;
            for (const auto &cellName : table->getCellNames()) {
                const QString text = toQString(
                    css::uno::Reference<css::text::XText>(table->getCellByName(cellName), css::uno::UNO_QUERY_THROW)->getString());
                if (!text.isEmpty())
                    cells.push_back(text);
            }
            EXPECT_EQ(cells, (std::vector<QString>{"top", "foo", "horiz", "vert"})) << qPrintable(name) << " " << mode.name;
            closeDocument(writer, "");
        }
    }
}

TEST_F(CellTextsTest, TextsJoinedIntoOneCellOrMovedToAnotherAreReportedByTheirRow)
{
    const QString book = workbook(QStringLiteral("joined.ods"), {{QStringLiteral("J"), {}, false, {}, grid(12, 3)}});
    ASSERT_TRUE(convertIn(pasteModes[1], book).empty()) << qPrintable(firstReport());
    const auto workbookDocument = openDocument(sharedOfficeContext(), book);
    const auto writer = openDocument(sharedOfficeContext(), outDir() + QStringLiteral("/plain/joined_J.odt"));
    const css::uno::Reference<css::sheet::XSpreadsheet> sheet(sheetsOf(workbookDocument)->getByIndex(0), css::uno::UNO_QUERY_THROW);
    const css::uno::Reference<css::container::XIndexAccess> tables(
        css::uno::Reference<css::text::XTextTablesSupplier>(writer, css::uno::UNO_QUERY_THROW)->getTextTables(),
        css::uno::UNO_QUERY_THROW);
    const css::uno::Reference<css::text::XTextTable> table(tables->getByIndex(0), css::uno::UNO_QUERY_THROW);
    const auto cell = [&](const char *name) {
        return css::uno::Reference<css::text::XText>(table->getCellByName(rtl::OUString::createFromAscii(name)),
                                                     css::uno::UNO_QUERY_THROW);
    };
    const std::vector<SheetBlock> blocks = {{0, 11, 0, 2}};
    const PasteProof proof(workbookDocument, sheet, writer, blocks);
    EXPECT_NO_THROW(proof.proveTables(5000));
    // Every line is still there, in its order: only the cells tell.
    const struct {
        const char *first, *second, *firstText, *secondText;
    } changes[] = {{"A7", "B7", "7.1\n7.2", ""}, {"B7", "C7", "7.3", "7.2"}};
    for (const auto &change : changes) {
        cell(change.first)->setString(rtl::OUString::createFromAscii(change.firstText));
        cell(change.second)->setString(rtl::OUString::createFromAscii(change.secondText));
        try {
            proof.proveTables(5000);
            ADD_FAILURE() << "no report for " << change.firstText;
        } catch (const Failure &failure) {
            EXPECT_EQ(failure.description(), QStringLiteral("the document does not hold row 7 of the sheet as the sheet "
                                                            "shows them; it was kept as it is."));
        }
        cell("A7")->setString("7.1");
        cell("B7")->setString("7.2");
        cell("C7")->setString("7.3");
    }
    closeDocument(writer, "");
    closeDocument(workbookDocument, "");
}

TEST_F(CellTextsTest, APictureOfClippedRepeatedAndRotatedTextsIsNoShortfall)
{
    Grid texts = grid(40, 5);
    for (int row = 10; row < 20; ++row) {
        texts[std::size_t(row)][1] = QStringLiteral("Show outline symbols of row %1").arg(row + 1);
        texts[std::size_t(row)][2] = QStringLiteral("centred and wider than its column, row %1").arg(row + 1);
        texts[std::size_t(row)][3] = QStringLiteral("fill");
        texts[std::size_t(row)][4] = QStringLiteral("turned %1").arg(row + 1);
    }
    SheetData sheet{QStringLiteral("P"), {}, false, {}, texts};
    sheet.looks = {{QStringLiteral("B11:B20"), "HoriJustify", css::uno::Any(css::table::CellHoriJustify_RIGHT)},
                        {QStringLiteral("C11:C20"), "HoriJustify", css::uno::Any(css::table::CellHoriJustify_CENTER)},
                        {QStringLiteral("D11:D20"), "HoriJustify", css::uno::Any(css::table::CellHoriJustify_REPEAT)},
                        {QStringLiteral("E11:E20"), "RotateAngle", css::uno::Any(sal_Int32(9000))},
                        {QStringLiteral("A11:A20"), "ShrinkToFit", css::uno::Any(true)}};
    const QString book = workbook(QStringLiteral("drawn.ods"), {sheet});
    PasteLimits limits;
    limits.pictureRows = 15; // the unusual rows in the first and the second picture
    EXPECT_TRUE(convertIn(pasteModes[2], book, limits).empty()) << qPrintable(firstReport());
    const auto drawings = stored(pasteModes[2], QStringLiteral("drawn_P.odt")).pictureDrawings;
    // The office draws them as the sheet does, not whole.
    const QString wide = texts[12][1];
    EXPECT_TRUE(std::none_of(drawings.begin(), drawings.end(), [&](const QByteArray &drawing) { return drawsText(drawing, wide); }));
}

// The office's HTML of one cell holding `text`: markup characters as
// entities, line breaks as tags, and in a text of several lines each tab as
// the character 1.
QByteArray officeCell(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        line = line.toHtmlEscaped();
        if (lines.size() > 1)
            line.replace(QLatin1Char('\t'), QChar(1));
    }
    return "<tr><td align=\"left\">" + lines.join(QStringLiteral("<br>")).toUtf8() + "</td></tr>";
}

// The text that the text document's HTML import makes of one cell's HTML,
// after the marks are turned back: runs of white space as one space, none
// at the beginning or the end, and no closing line break.
QString imported(const QByteArray &html)
{
    QString body = QString::fromUtf8(html.mid(html.indexOf('>', html.indexOf("<td")) + 1));
    body.truncate(body.indexOf(QLatin1String("</td>")));
    body.replace(QRegularExpression(QStringLiteral("[ \t\n]+")), QStringLiteral(" "));
    body.replace(QLatin1String("<br>"), QLatin1String("\n"));
    if (body.endsWith(QLatin1Char('\n')))
        body.chop(1);
    QStringList lines = body.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.trimmed().replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"))
                   .replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
    return lines.join(QLatin1Char('\n')).remove(QChar(endMark)).replace(QChar(spaceMark), QLatin1Char(' ')).replace(QChar(tabMark), QLatin1Char('\t'));
}

// Seeded texts of up to eight characters from white space, markup and letters.
std::vector<QString> generatedTexts(int count, bool marks)
{
    const QString alphabet = QStringLiteral(" \t\n<>&\"ab") + (marks ? QString(QChar(spaceMark)) + QChar(tabMark) : QString());
    QRandomGenerator random(32);
    std::vector<QString> texts;
    while (int(texts.size()) < count) {
        QString text;
        for (int length = random.bounded(1, 9); length > 0; --length)
            text += alphabet[random.bounded(int(alphabet.size()))];
        texts.push_back(text);
    }
    return texts;
}

TEST(HtmlAsShown, EveryMixOfWhiteSpaceMarkupAndMarksComesBackWhole)
{
    for (const QString &text : generatedTexts(20000, true)) {
        const QByteArray html = officeCell(text);
        const QByteArray rewritten = htmlAsShown(html, {text});
        if (text.contains(QChar(spaceMark)) || text.contains(QChar(tabMark))) {
            // Such a copy keeps its white space as the import leaves it; only its tabs are tabs again.
            EXPECT_EQ(rewritten, QByteArray(html).replace('\x01', '\t')) << qPrintable(text);
            continue;
        }
        // No tag is cut, and the text comes back.
        EXPECT_EQ(rewritten.count('<'), html.count('<')) << qPrintable(text);
        const auto shown = [](QString text) { return text.replace(QLatin1Char('\t'), QLatin1String("\\t")).replace(QLatin1Char('\n'), QLatin1String("\\n")); };
        EXPECT_EQ(shown(imported(rewritten)), shown(text)) << rewritten.constData();
    }
}

TEST_F(CellTextsTest, GeneratedTextsArriveInEveryTableModeAsTheSheetShowsThem)
{
    const std::vector<QString> texts = generatedTexts(90, false);
    Grid cells(30);
    for (std::size_t i = 0; i < texts.size(); ++i)
        cells[i / 3].push_back(texts[i]);
    const QString book = workbook(QStringLiteral("generated.xlsx"), {{QStringLiteral("G"), {}, false, {}, cells}});
    for (const PasteMode &mode : {pasteModes[0], pasteModes[1]})
        expectShown(mode, book, QStringLiteral("generated_G.odt"), 30);
}

TEST_F(CellTextsTest, AnXlsxWithTruthValuesErrorsAndDatesInAMiddleBlockIsNoShortfall)
{
    SheetData sheet{QStringLiteral("X"), {}, false, {}, grid(24, 4)};
    const std::vector<std::pair<const char *, const char *>> cells = {
        {"A10", "=TRUE()"}, {"B10", "=FALSE()"}, {"C10", "=1/0"}, {"D10", "=NA()"},
        {"A11", "=A10"}, {"B11", "=AND(1,1)"}, {"C11", "45322"}, {"D11", "0.520833333333333"},
        {"A12", "=C11+1"}, {"B12", "=C12+1"}, {"C12", "=1/3"}, {"D12", "1234.5"}};
    for (const auto &[address, text] : cells)
        sheet.cells.emplace_back(QString::fromUtf8(address), QString::fromUtf8(text));
    sheet.formats = {{QStringLiteral("C11"), QStringLiteral("YYYY-MM-DD")}, {QStringLiteral("D11"), QStringLiteral("HH:MM")},
                     {QStringLiteral("A12"), QStringLiteral("NNNNDD MMMM YYYY")}, {QStringLiteral("D12"), QStringLiteral("#,##0.00 [$€-407]")}};
    const QString book = workbook(QStringLiteral("truth.xlsx"), {sheet});
    PasteLimits limits;
    limits.tableCells = 4 * 5;
    limits.plainCells = 4 * 5;
    limits.pictureRows = 5;
    for (const PasteMode &mode : pasteModes) {
        reporter.reports.clear();
        EXPECT_TRUE(convertIn(mode, book, limits).empty()) << mode.name << ": " << qPrintable(firstReport());
    }
}

} // namespace
