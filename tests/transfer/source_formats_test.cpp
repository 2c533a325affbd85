/*
 * Checks that the file format a workbook comes in does not change what the conversion gives. The
 * same sheet saved in eight formats must give the same displayed table. Text tables with different
 * separators and encodings must arrive field by field as written. A password-protected .ods and
 * .xlsx must give the same code and report. A workbook carrying an opening macro must convert
 * without running it. The fixture's convertedTable converts in the first mode and requires exactly
 * one output document, so tests clear the output folder between passes.
 */
#include "transfer/sheet_transfer.h"
#include "office/uno_runtime.h"
#include "support/transfer_fixture.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/XEventsSupplier.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/script/XLibraryContainer.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QFile>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace tablornis;
using namespace tablornis::testing;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

using Grid = std::vector<std::vector<QString>>;

class SourceFormatsTest : public TransferFixture {
protected:
    // Converts the file in "Keep Cell Format"; the first table of the one
    // document it gives, named `document`.
    Grid convertedTable(const QString &file, const QString &document)
    {
        // The returned codes are not checked here; callers check reporter.reports instead.
        convertIn(pasteModes[0], file);
        // Any document left over from an earlier pass would fail this, which is why the loops
        // remove the folder after each pass.
        EXPECT_EQ(outputs(outDir() + QStringLiteral("/keep")), QStringList{document});
        return stored(pasteModes[0], document).firstTable;
    }

    void writeBytes(const QString &file, const QByteArray &bytes)
    {
        QFile out(file);
        // ASSERT inside a void helper returns from the helper only; the calling test carries on.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
};

css::beans::PropertyValue property(const char *name, const css::uno::Any &value)
{
    // createFromAscii requires an ASCII name. The handle is 0 and the value is marked as set
    // directly.
    return css::beans::PropertyValue(rtl::OUString::createFromAscii(name), 0, value, css::beans::PropertyState_DIRECT_VALUE);
}

rtl::OUString urlOf(const QString &path)
{
    // FullyEncoded percent-encodes characters such as spaces, so the office gets a valid file URL.
    return toOUString(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
}

TEST_F(SourceFormatsTest, OneWorkbookStoredInEveryFormatConvertsRightWithoutAReport)
{
    SheetData prices{QStringLiteral("Prices"),
                     {{"A1", "Item"}, {"B1", "Qty"}, {"C1", "Price"}, {"D1", "Total"}, {"E1", "Due"},
                      {"A2", "pear"}, {"B2", "12"}, {"C2", "0.5"}, {"D2", "=B2*C2"}, {"E2", "45322"},
                      {"A3", "plum  tree"}, {"B3", "3"}, {"C3", "2.25"}, {"D3", "=B3*C3"}, {"E3", "0.5"},
                      {"A4", "n/a"}, {"B4", "1E+20"}, {"C4", "-7"}, {"D4", "=1/3"}}};
    // The number format applies to the whole range C2:C4.
    prices.formats = {{QStringLiteral("C2:C4"), QStringLiteral("0.00;(0.00)")},
                      {QStringLiteral("E2"), QStringLiteral("YYYY-MM-DD")},
                      {QStringLiteral("E3"), QStringLiteral("0%")}};
    // The expected displayed texts: 12 × 0.5 gives 6, -7 under 0.00;(0.00) gives (7.00), 0.5 under
    // 0% gives 50%, and the empty E4 gives "".
    const Grid shown{{"Item", "Qty", "Price", "Total", "Due"},
                     {"pear", "12", "0.50", "6", "2024-01-31"},
                     {"plum  tree", "3", "2.25", "6.75", "50%"},
                     {"n/a", "1E+020", "(7.00)", "0.333333333333333", ""}};
    for (const char *suffix : {"ods", "ots", "xlsx", "xlsm", "xls", "fods", "csv", "tsv"}) {
        SCOPED_TRACE(suffix);
        reporter.reports.clear();
        const QString name = QStringLiteral("book-") + QLatin1String(suffix);
        // The name carries the suffix, so each pass writes its own file.
        const QString book = workbook(name + QLatin1Char('.') + QLatin1String(suffix), {prices});
        // A text table's one sheet is named after the file.
        const bool textTable = QByteArray(suffix).endsWith("sv");
        EXPECT_EQ(convertedTable(book, name + QLatin1Char('_') + (textTable ? name : QStringLiteral("Prices")) + ".odt"), shown);
        EXPECT_TRUE(reporter.reports.empty()) << qPrintable(firstReport());
        QDir(outDir() + QStringLiteral("/keep")).removeRecursively();
    }
}

TEST_F(SourceFormatsTest, ATextTableArrivesFieldByFieldAsWritten)
{
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // The fields use ";" and CRLF. They include a quoted separator, a quoted line break, doubled
    // quotes, leading zeros, a formula-like text, accents and an empty last field.
    const QString fields = QStringLiteral("id;name;note\r\n000123;\"Smith; John\";\"line one\nline two\"\r\n"
                                          "1-2;\"say \"\"hi\"\"\";=1+1\r\n0012;é ü;\r\n");
    QString tabs = fields;
    // Replacing every ";" also replaces the one inside the quoted name, so the next line puts it
    // back. The commas version does the same.
    tabs.replace(QLatin1Char(';'), QLatin1Char('\t'));
    tabs.replace(QStringLiteral("Smith\t John"), QStringLiteral("Smith; John"));
    QString commas = fields;
    commas.replace(QLatin1Char(';'), QLatin1Char(','));
    commas.replace(QStringLiteral("Smith, John"), QStringLiteral("Smith; John"));
    // The string's raw UTF-16 code units, two bytes each.
    QByteArray utf16(reinterpret_cast<const char *>(tabs.utf16()), tabs.size() * 2);
    const Case cases[] = {{"semicolons.csv", "\xEF\xBB\xBF" + fields.toUtf8()}, // UTF-8 with its mark
                          {"tabs.tsv", "\xFF\xFE" + utf16},                       // UTF-16 LE with its mark
                          {"commas.csv", commas.toUtf8()}};                       // UTF-8 without a mark
    // Every field must arrive as written: leading zeros kept, "1-2" not read as a date, "=1+1" not
    // worked out, and doubled quotes reduced to one.
    const Grid written{{"id", "name", "note"},
                       {"000123", "Smith; John", "line one\nline two"},
                       {"1-2", "say \"hi\"", "=1+1"},
                       {"0012", "é ü", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reporter.reports.clear();
        const QString file = path(QString::fromUtf8(c.name));
        writeBytes(file, c.bytes);
        // For example "semicolons", giving semicolons_semicolons.odt.
        const QString base = QFileInfo(file).completeBaseName();
        EXPECT_EQ(convertedTable(file, base + QLatin1Char('_') + base + QStringLiteral(".odt")), written);
        EXPECT_TRUE(reporter.reports.empty()) << qPrintable(firstReport());
        QDir(outDir() + QStringLiteral("/keep")).removeRecursively();
    }
}

TEST_F(SourceFormatsTest, AProtectedXlsxIsToldAsPasswordProtectedAsAProtectedOdsIs)
{
    for (const char *name : {"locked.ods", "locked.xlsx"}) {
        reporter.reports.clear();
        // The same one-cell workbook, saved with a password.
        const QString book = workbook(QString::fromUtf8(name), {{QStringLiteral("S"), {{"C3", "x"}}}}, QStringLiteral("secret"));
        // Both formats must give this same single code.
        EXPECT_EQ(convertIn(pasteModes[0], book), std::vector<int>{124}) << name;
        EXPECT_EQ(firstReport(), QStringLiteral("\"%1\": the file is password-protected.").arg(book));
    }
}

// An .ods whose opening runs a Basic macro of its own, which writes `marker`.
void writeWorkbookWithOpeningMacro(const QString &book, const QString &marker)
{
    // A plain one-sheet workbook is written first, then opened to add the macro.
    writeWorkbook(sharedOfficeContext(), book, {{QStringLiteral("S"), {{"C3", "x"}}}});
    const auto document = openDocument(sharedOfficeContext(), book);
    const Reference<css::script::XLibraryContainer> libraries(
        Reference<css::beans::XPropertySet>(document, UNO_QUERY_THROW)->getPropertyValue("BasicLibraries"), UNO_QUERY_THROW);
    // The library is created only when missing, since insertByName below needs it to exist.
    if (!libraries->hasByName("Standard"))
        libraries->createLibrary("Standard");
    const Reference<css::container::XNameContainer> library(libraries->getByName("Standard"), UNO_QUERY_THROW);
    // Basic code that opens the marker path on a free file number and writes "ran" to it.
    const QString source = QStringLiteral("Sub Opened\n  Dim n As Integer\n  n = FreeFile\n  Open \"%1\" For Output As #n\n"
                                          "  Print #n, \"ran\"\n  Close #n\nEnd Sub\n")
                               .arg(marker);
    library->insertByName("Module1", css::uno::Any(toOUString(source)));
    // The binding is a Script event pointing at Module1's Opened in the document's own Basic
    // library.
    const css::beans::PropertyValue event[] = {
        property("EventType", css::uno::Any(rtl::OUString("Script"))),
        property("Script", css::uno::Any(rtl::OUString(
                               "vnd.sun.star.script:Standard.Module1.Opened?language=Basic&location=document")))};
    Reference<css::document::XEventsSupplier>(document, UNO_QUERY_THROW)
        ->getEvents()
        ->replaceByName("OnLoad", css::uno::Any(css::uno::Sequence<css::beans::PropertyValue>(event, 2)));
    const css::beans::PropertyValue ods = property("FilterName", css::uno::Any(rtl::OUString("calc8")));
    // Stored back to the same path with the calc8 filter, so the file on disk now carries the
    // macro and its event.
    Reference<css::frame::XStorable>(document, UNO_QUERY_THROW)->storeToURL(urlOf(book), {&ods, 1});
    Reference<css::util::XCloseable>(document, UNO_QUERY_THROW)->close(true);
}

TEST_F(SourceFormatsTest, AWorkbookWhoseOpeningRunsAMacroConvertsWithoutRunningIt)
{
    const QString book = path(QStringLiteral("macro.ods"));
    const QString marker = path(QStringLiteral("macro-ran.txt"));
    writeWorkbookWithOpeningMacro(book, marker);
    // The macro is real: an office told to run macros runs it on opening.
    const css::beans::PropertyValue run[] = {
        property("MacroExecutionMode", css::uno::Any(css::document::MacroExecMode::ALWAYS_EXECUTE_NO_WARN))};
    // Opening with macros always allowed proves that the saved event really runs.
    const auto opened = css::frame::Desktop::create(sharedOfficeContext())->loadComponentFromURL(urlOf(book), "_blank", 0, {run, 1});
    // The test waits up to 20 seconds for the macro's marker.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 20000));
    Reference<css::util::XCloseable>(opened, UNO_QUERY_THROW)->close(true);
    // Removing the marker means the check at the end sees only a run caused by the conversion.
    ASSERT_TRUE(QFile::remove(marker));

    EXPECT_TRUE(convertIn(pasteModes[1], book).empty()) << qPrintable(firstReport());
    // The plain mode writes to its own folder, and the workbook's one sheet "S" gives the only
    // document.
    EXPECT_EQ(outputs(outDir() + QStringLiteral("/plain")), QStringList{"macro_S.odt"});
    EXPECT_FALSE(QFile::exists(marker));
}

} // namespace
