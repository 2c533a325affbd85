#include "office/document_calls.h"
#include "support/transfer_fixture.h"
#include "support/zip_workbooks.h"

#include <gtest/gtest.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// Workbooks whose formulas LibreOffice cannot work out as their program did,
// or should not: the documents say what the file stored, as the office shows
// it when it opens the file, in every mode.
class StoredResultsTest : public TransferFixture {
protected:
    // Converts the file in every mode; each document says (or draws) `shown`
    // from A1 down, with no report.
    void expectStoredResults(const QString &book, const std::vector<QString> &shown)
    {
        const QString document = QFileInfo(book).completeBaseName() + QStringLiteral("_Stored.odt");
        for (const PasteMode &mode : pasteModes) {
            reporter.reports.clear();
            EXPECT_TRUE(convertIn(mode, book).empty()) << mode.name << ": " << qPrintable(firstReport());
            const auto content = stored(mode, document);
            if (mode.option3) {
                ASSERT_EQ(content.pictureDrawings.size(), 1u) << mode.name;
                for (const QString &text : shown)
                    EXPECT_TRUE(drawsText(content.pictureDrawings.front(), text)) << mode.name << ": " << qPrintable(text);
                continue;
            }
            std::vector<std::vector<QString>> column;
            for (const QString &text : shown)
                column.push_back({text});
            EXPECT_EQ(content.firstTable, column) << mode.name;
        }
    }
};

TEST_F(StoredResultsTest, AnXlsxSaysTheResultsItsProgramStoredOfEveryTypeAndOfVolatileFunctions)
{
    const QString book = path(QStringLiteral("stored.xlsx"));
    ASSERT_TRUE(writeStoredResultsXlsx(book,
                                       {{"_xlfn.XLOOKUP(2,{1,2,3},{10,20,30})", "", "20"},
                                        {"_xlfn.LET(_xlpm.x,5,_xlpm.x*2)", "", "10"},
                                        {"1=1", "b", "1"},
                                        {"1=2", "b", "0"},
                                        {"\"a\"&\"b\"", "str", "ab"},
                                        {"_xlfn.XMATCH(2,{1,2,3})", "", "2"},
                                        {"SUM(_xlfn.SEQUENCE(2))", "", "3"},
                                        {"1+1", "", "7"}, // stale: the program last saw 7
                                        {"[1]Sheet1!$A$1", "str", "ext-cached"},
                                        {"1/0", "e", "#DIV/0!"},
                                        // the office works these out as it opens the file
                                        {"INT(NOW())", "", "45000"},
                                        {"TODAY()", "", "45001"},
                                        {"RAND()", "", "0.25"},
                                        {"RANDBETWEEN(1,1000000)", "", "7"},
                                        {"RAND()>2", "b", "1"},
                                        // and keeps no stored text or error where it works out another
                                        {"_xlfn.WEBSERVICE(\"http://127.0.0.1:9/x\")", "str", "svc-cached"},
                                        {"1+1", "str", "two"},
                                        {"1+1", "e", "#N/A"}},
                                       path(QStringLiteral("elsewhere.xlsx")), "ext-cached"));
    expectStoredResults(book, {"20", "10", "TRUE", "FALSE", "ab", "2", "3", "7", "ext-cached", "#DIV/0!",
                               // the office shows TODAY() as a date
                               "45000", "03/16/23",
                               "0.25", "7", "TRUE", "svc-cached", "two", "#N/A"});
}

TEST_F(StoredResultsTest, AnOdsSaysTheResultsItStoredOfLinksErrorsAndVolatileFunctions)
{
    const QString book = path(QStringLiteral("stored.ods"));
    ASSERT_TRUE(writeStoredResultsOds(book, {{"of:=['file:///nowhere/elsewhere.ods'#$Sheet1.A1]", "string", "ext-cached"},
                                             {"of:=WEBSERVICE(\"http://127.0.0.1:9/x\")", "string", "svc-cached"},
                                             {"of:=1/0", "string", "#WERT!"},
                                             {"of:=\"a\"&\"b\"", "string", "zz"},
                                             // the office works these out as it opens the file
                                             {"of:=INT(NOW())", "float", "45000"},
                                             {"of:=TODAY()", "date", "2020-02-29"},
                                             {"of:=RAND()", "float", "0.25"},
                                             {"of:=RANDBETWEEN(1;1000000)", "float", "7"},
                                             {"of:=RAND()>2", "boolean", "true"},
                                             {"of:=1+1", "error", "#N/A"}}));
    expectStoredResults(book, {"ext-cached", "svc-cached", "#WERT!", "zz", "45000", "02/29/20", "0.25", "7", "TRUE", "#N/A"});
}

} // namespace
