#include "proof/look_proof.h"
#include "proof/paste_proof.h"
#include "office/document_calls.h"
#include "office/property_values.h"
#include "office/uno_runtime.h"
#include "support/transfer_fixture.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tablornis;
using namespace tablornis::testing;
using css::uno::Any;
using css::uno::Reference;

namespace {

constexpr int rows = 5, columns = 70;
constexpr int hiddenColumn = 4; // E

// "r1c07": of equal width, so that no text is part of another, also where
// a reader runs the texts of neighbouring cells together.
QString cellText(int row, int column)
{
    return QStringLiteral("r%1c%2").arg(row + 1).arg(column + 1, 2, 10, QLatin1Char('0'));
}

// 5 rows by 70 columns of texts, a row of numbers, cells with looks, a merged
// area B2:D2 whose covered cells hold texts the sheet does not show, and the
// hidden column E.
SheetData wideSheet()
{
    SheetData sheet{QStringLiteral("Wide"), {}, false, {}, {}};
    for (int row = 0; row < rows; ++row) {
        sheet.block.emplace_back();
        for (int column = 0; column < columns; ++column)
            sheet.block.back().push_back(cellText(row, column));
    }
    sheet.cells = {{QStringLiteral("A5"), QStringLiteral("1234.5")},
                   {QStringLiteral("B5"), QStringLiteral("-42")},
                   {QStringLiteral("C5"), QStringLiteral("0.25")}};
    sheet.merged = {QStringLiteral("B2:D2")};
    sheet.hiddenColumns = {hiddenColumn};
    css::table::BorderLine2 border;
    border.Color = 0x0000C0;
    border.OuterLineWidth = border.LineWidth = 26;
    const auto add = [&](const char *range, const char *name, Any value) {
        sheet.looks.emplace_back(QString::fromUtf8(range), QString::fromUtf8(name), std::move(value));
    };
    add("A1:BR1", "CharWeight", Any(150.0f));
    add("A1:BR1", "CellBackColor", Any(sal_Int32(0x000080)));
    add("A1:BR1", "CharColor", Any(sal_Int32(0xFFFFFF)));
    add("F3:H3", "CharFontName", Any(rtl::OUString("DejaVu Serif")));
    add("F3:H3", "CharHeight", Any(14.0f));
    add("F4:BR4", "HoriJustify", Any(css::table::CellHoriJustify_RIGHT));
    add("BM3:BR3", "CharColor", Any(sal_Int32(0xC00000))); // in the second band of a Word document
    for (const char *side : {"TopBorder", "BottomBorder", "LeftBorder", "RightBorder"})
        add("B3:D4", side, Any(border));
    return sheet;
}

// The texts the sheet shows: none of the hidden column, nor of the cells
// the merged area covers.
struct ShownAndNot {
    QStringList shown;
    QStringList notShown;
};

ShownAndNot sheetTexts()
{
    ShownAndNot texts;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const bool covered = row == 1 && (column == 2 || column == 3);
            QString text = cellText(row, column);
            if (row == rows - 1 && column < 3)
                text = QStringList{"1234.5", "-42", "0.25"}[column];
            (column == hiddenColumn || covered ? texts.notShown : texts.shown) << text;
        }
    return texts;
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(120000)) << qPrintable(program);
    EXPECT_EQ(process.exitCode(), 0) << qPrintable(program) << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A PDF's text as a reader takes it, without white space: a table cell
// narrower than its text breaks it over lines.
QString pdfText(const QString &pdf)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")})
        .remove(QRegularExpression(QStringLiteral("\\s")));
}

// A document the office opened, drawn as its pages: what its pictures show.
QString drawnText(const Reference<css::lang::XComponent> &document, const QString &pdf)
{
    const css::beans::PropertyValue filter = MakePropertyValue("FilterName", Any(rtl::OUString("writer_pdf_Export")));
    Reference<css::frame::XStorable>(document, css::uno::UNO_QUERY_THROW)->storeToURL(toOUString(fileUrl(pdf)), {&filter, 1});
    return pdfText(pdf);
}

int tableCount(const Reference<css::lang::XComponent> &document)
{
    return Reference<css::text::XTextTablesSupplier>(document, css::uno::UNO_QUERY_THROW)->getTextTables()->getElementNames().getLength();
}

class DocumentFormatsTest : public TransferFixture {
protected:
    // Converts the wide sheet to the format in each mode; each document, read
    // back, holds what the sheet shows.
    void convertToEachMode(DocumentFormat format)
    {
        const QString book = workbook(QStringLiteral("wide.ods"), {wideSheet()});
        options.value.to = format;
        const QString name = QStringLiteral("wide_Wide") + extensionOf(format);
        const auto workbookDocument = openDocument(sharedOfficeContext(), book);
        const Reference<css::sheet::XSpreadsheet> sheet(sheetsOf(workbookDocument)->getByIndex(0), css::uno::UNO_QUERY_THROW);
        // One block of all rows for each band: the sheet is small.
        const auto allRows = [](const SheetBlock &) { return rows; };
        const auto unmerged = [](const SheetBlock &block) { return block.lastRow; };
        const auto blocks = planBlocks(rows - 1, columns - 1, traitsOf(format).columns, allRows, unmerged, unmerged);
        for (const PasteMode &mode : pasteModes) {
            SCOPED_TRACE(mode.name);
            reporter.reports.clear();
            ASSERT_TRUE(convertIn(mode, book).empty()) << qPrintable(firstReport());
            const QString folder = outDir() + QLatin1Char('/') + QString::fromUtf8(mode.name);
            ASSERT_EQ(QDir(folder).entryList(QDir::Files), QStringList{name});
            const QString stored = folder + QLatin1Char('/') + name;
            if (format == DocumentFormat::Pdf) {
                expectShown(pdfText(stored));
                expectFontsEmbedded(stored);
                continue;
            }
            const auto document = openDocument(sharedOfficeContext(), stored);
            if (mode.option3) {
                EXPECT_EQ(tableCount(document), 0);
                expectShown(drawnText(document, stored + QStringLiteral(".pdf")));
            } else {
                // Every cell's text in its place, a band a table; in "keep" every
                // look of a Word document (the conversion proved the text document's).
                EXPECT_EQ(tableCount(document), static_cast<int>(blocks.size()));
                const PasteProof proof(workbookDocument, sheet, document, blocks);
                EXPECT_NO_THROW(proof.proveTables(PasteLimits{}.joinedCells));
                if (mode.option1 && format == DocumentFormat::Docx) {
                    EXPECT_NO_THROW(LookProof(sharedOfficeContext(), workbookDocument, sheet, document, blocks, joinedTables(blocks, PasteLimits{}.joinedCells)).prove());
                }
            }
            closeDocument(document, "");
        }
        closeDocument(workbookDocument, "");
    }

    static void expectShown(const QString &text)
    {
        const ShownAndNot texts = sheetTexts();
        for (const QString &shown : texts.shown)
            EXPECT_TRUE(text.contains(shown)) << qPrintable(shown) << " is missing";
        for (const QString &notShown : texts.notShown)
            EXPECT_FALSE(text.contains(notShown)) << qPrintable(notShown) << " is there";
    }

    // pdffonts: a heading of two lines, then a line for each font whose
    // column "emb" says whether it is embedded.
    static void expectFontsEmbedded(const QString &pdf)
    {
        const QStringList lines = run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GT(lines.size(), 2);
        const qsizetype emb = lines[0].indexOf(QStringLiteral("emb"));
        ASSERT_GE(emb, 0);
        for (const QString &font : lines.mid(2))
            EXPECT_EQ(font.mid(emb, 3), QStringLiteral("yes")) << qPrintable(font);
    }
};

TEST_F(DocumentFormatsTest, OdfTextHoldsTheSheetInEveryMode)
{
    convertToEachMode(DocumentFormat::Odt);
}

// Word tables take at most 63 columns: the 70 come as two tables.
TEST_F(DocumentFormatsTest, AWordDocumentHoldsTheSheetInBandsOf63ColumnsWithEveryLook)
{
    ASSERT_EQ(planBlocks(rows - 1, columns - 1, traitsOf(DocumentFormat::Docx).columns, [](const SheetBlock &) { return rows; },
                         [](const SheetBlock &b) { return b.lastRow; }, [](const SheetBlock &b) { return b.lastColumn; })
                  .size(),
              2u);
    convertToEachMode(DocumentFormat::Docx);
}

TEST_F(DocumentFormatsTest, APdfHoldsTheSheetsTextsInEveryModeWithEveryFontEmbedded)
{
    convertToEachMode(DocumentFormat::Pdf);
}

} // namespace
